/*
 * Chooses a message by error code and passes the code to Format along with it; a code the switch
 * does not list, such as kFileNotOpenForInput, gets the general IoError message.
 */
#include "FileErrors.h"

#include "../resources/Texts.h"

namespace engine {

std::wstring FileErrorText(int code) {
    using resources::MessageId;
    MessageId id = MessageId::IoError;
    switch (code) {
    case 2: id = MessageId::FileNotFound; break;
    case 3: id = MessageId::InvalidFilename; break;
    case 4: id = MessageId::TooManyOpenFiles; break;
    case 5: id = MessageId::FileAccessDenied; break;
    case 100: id = MessageId::ReadBeyondEndOfFile; break;
    case 101: id = MessageId::DiskFull; break;
    case 106: id = MessageId::InvalidNumericInput; break;
    }
    return resources::Format(resources::Message(id), {code});
}

}  // namespace engine
