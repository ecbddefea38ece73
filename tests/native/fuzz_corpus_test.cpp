// Every file of every fuzz target's corpus through its target, under the sanitizers: what the
// fuzzer once found stays found, and the corpora keep working as the code changes.
#include "../fuzz/FuzzTarget.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The parameter is a target's name, which serves both as its key in fuzz::Targets() and as the
// name of its corpus folder.
class FuzzCorpus : public testing::TestWithParam<std::string> {};

TEST_P(FuzzCorpus, EveryFileKeepsItsTargetsProperties) {
    const std::string& name = GetParam();
    const fs::path folder = fs::path(VISTREL_FUZZ_CORPUS) / name;
    ASSERT_TRUE(fs::is_directory(folder)) << folder;
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(folder))
        if (entry.is_regular_file()) files.push_back(entry.path());
    // Without this check an empty folder would pass with nothing run.
    EXPECT_FALSE(files.empty()) << "no corpus for " << name;
    const fuzz::Entry entry = fuzz::Targets().at(name);
    for (const fs::path& file : files) {
        std::ifstream in(file, std::ios::binary);
        const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        // An exception counts against its own file and the loop goes on, so one run lists all the
        // files that throw a std::exception.
        try {
            entry(bytes.data(), bytes.size());
        } catch (const std::exception& e) {
            ADD_FAILURE() << file.filename() << ": " << e.what();
        }
    }
}

std::vector<std::string> TargetNames() {
    std::vector<std::string> names;
    for (const auto& [name, entry] : fuzz::Targets()) names.push_back(name);
    return names;
}

// Names come from the target table, so a new target gets its test here but also needs a corpus
// folder. GoogleTest accepts only letters, digits and underscores in the suffix.
INSTANTIATE_TEST_SUITE_P(Targets, FuzzCorpus, testing::ValuesIn(TargetNames()),
                         [](const testing::TestParamInfo<std::string>& info) { return info.param; });

}  // namespace
