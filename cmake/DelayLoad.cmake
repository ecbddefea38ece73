# Import libraries that load their DLL on the first call into it instead of before the program
# starts. Wine maps every DLL a program imports, and the DLLs those import, before the first
# window can show; a DLL used only for what the user opens later need not cost that.
#
# vistrel_delay_load(<target> <name>...): links <target> to a delay-loading import library for
# each lib<name>.a of the toolchain, made from the functions that library imports.
#
# Run as a script (cmake -P) it writes the module definition file: NM, LIB, DEF, DLL.

if(CMAKE_SCRIPT_MODE_FILE)
    execute_process(COMMAND "${NM}" -g "${LIB}" OUTPUT_VARIABLE symbols COMMAND_ERROR_IS_FATAL ANY)
    string(REPLACE "\n" ";" lines "${symbols}")
    set(functions "")
    foreach(line IN LISTS lines)
        # A function has a code thunk ("T name") beside its import slot; data has only the slot.
        if(line MATCHES "^[0-9a-fA-F]+ T (.+)$")
            set(name "${CMAKE_MATCH_1}")
            if(STRIP_UNDERSCORE AND name MATCHES "^_(.+)$")
                set(name "${CMAKE_MATCH_1}")  # 32-bit C names carry an underscore
            endif()
            list(APPEND functions "${name}")
        endif()
    endforeach()
    list(REMOVE_DUPLICATES functions)
    list(JOIN functions "\n    " body)
    file(WRITE "${DEF}" "LIBRARY \"${DLL}\"\nEXPORTS\n    ${body}\n")
    return()
endif()

function(vistrel_delay_load target)
    # The binutils of the same toolchain as nm.
    string(REGEX REPLACE "nm(\\.exe)?$" "dlltool" dlltool "${CMAKE_NM}")
    # 32-bit names are decorated (Name@8); the DLL exports them plain.
    if(CMAKE_SIZEOF_VOID_P EQUAL 4)
        set(x86 ON)
        set(plain_names --kill-at)
    else()
        set(x86 OFF)
        set(plain_names "")
    endif()
    set(dir "${CMAKE_BINARY_DIR}/delayload")
    set(outputs "")
    foreach(name IN LISTS ARGN)
        find_file(lib_${name} "lib${name}.a" PATHS "${CMAKE_FIND_ROOT_PATH}/lib" NO_DEFAULT_PATH REQUIRED)
        set(def "${dir}/${name}.def")
        set(out "${dir}/lib${name}_delay.a")
        add_custom_command(OUTPUT "${out}"
            COMMAND "${CMAKE_COMMAND}" -E make_directory "${dir}"
            COMMAND "${CMAKE_COMMAND}" "-DNM=${CMAKE_NM}" "-DLIB=${lib_${name}}" "-DDEF=${def}"
                "-DDLL=${name}.dll" "-DSTRIP_UNDERSCORE=${x86}" -P "${CMAKE_CURRENT_FUNCTION_LIST_FILE}"
            COMMAND "${dlltool}" --input-def "${def}" --dllname "${name}.dll"
                --output-delaylib "${out}" ${plain_names}
            DEPENDS "${lib_${name}}" "${CMAKE_CURRENT_FUNCTION_LIST_FILE}"
            VERBATIM)
        list(APPEND outputs "${out}")
        target_link_libraries(${target} PUBLIC "${out}")
    endforeach()
    add_custom_target(${target}_delay_load DEPENDS ${outputs})
    add_dependencies(${target} ${target}_delay_load)
endfunction()
