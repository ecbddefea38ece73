// The failure messages: one entry per id, in the ids' order, the same in every language.
#include "Texts.h"

namespace resources {

// A constexpr variable at namespace scope has internal linkage unless an earlier declaration makes
// it extern; Message reads this table from another source file, so the name must be external.
extern const MessageEntry kMessages[kMessageCount];
// Format fills placeholders by position, so callers depend on their order here: CannotOpenFile
// takes the path first, then the system's text.
constexpr MessageEntry kMessages[kMessageCount] = {
    {MessageId::OutOfSystemResources, L"Out of system resources"},
    {MessageId::OutOfMemory, L"Out of memory"},
    {MessageId::UnknownError, L"Unknown error"},
    {MessageId::WindowNotCreated, L"Error creating window"},
    {MessageId::ClassNotRegistered, L"Failed to register a window class"},
    {MessageId::VisibleWindowModal, L"Cannot make a visible window modal"},
    {MessageId::NoTimerAvailable, L"Not enough timers available"},
    {MessageId::ResourceNotFound, L"Resource not found"},
    {MessageId::GetDataFailed, L"Failed to get data for '%s'"},
    {MessageId::SetDataFailed, L"Failed to set data for '%s'"},
    {MessageId::InvalidDataType, L"Invalid data type for '%s'"},
    {MessageId::FileNotFound, L"File not found"},
    {MessageId::InvalidFilename, L"Invalid filename"},
    {MessageId::TooManyOpenFiles, L"Too many open files"},
    {MessageId::FileAccessDenied, L"File access denied"},
    {MessageId::ReadBeyondEndOfFile, L"Read beyond end of file"},
    {MessageId::DiskFull, L"Disk full"},
    {MessageId::InvalidNumericInput, L"Invalid numeric input"},
    {MessageId::IoError, L"I/O error %d"},
    {MessageId::CannotOpenFile, L"Cannot open file \"%s\". %s"},
    {MessageId::BitmapNotValid, L"Bitmap image is not valid"},
    {MessageId::StreamReadError, L"Stream read error"},
    {MessageId::SystemError, L"System Error.  Code: %d.\r\n%s"},
    {MessageId::JpegError, L"JPEG error #%d"},
};
// Message indexes by id without comparing ids, so the order is checked here. A forgotten entry
// fails too: the array's tail is zero-filled, and its id 0 differs from its index.
static_assert(InIdOrder(kMessages), "every message once, in order");

}  // namespace resources
