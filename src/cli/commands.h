#pragma once
// lindwell-tool's commands. Each command lives in its own file and is one row
// of the table in main.cpp: adding a command is a new file and a new row.
#include <cstdint>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace lw {
class TFileFormat;
}

namespace lw::cli {

// Exit codes of every command.
inline constexpr int kExitOk = 0;
inline constexpr int kExitFailure = 1; // a file was refused or could not be written
inline constexpr int kExitUsage = 2;   // bad arguments; the usage went to `err`

// The arguments after the command name.
using TArgs = std::vector<std::string>;

struct TCommand {
    std::string Name;
    std::string Arguments; // for the usage text, e.g. "FILE"
    std::string Summary;
    std::function<int(const TArgs& args, std::ostream& out, std::ostream& err)> Run;
};

int RunInfo(const TArgs& args, std::ostream& out, std::ostream& err);
int RunDump(const TArgs& args, std::ostream& out, std::ostream& err);
int RunConvert(const TArgs& args, std::ostream& out, std::ostream& err);
int RunImport(const TArgs& args, std::ostream& out, std::ostream& err);
int RunExport(const TArgs& args, std::ostream& out, std::ostream& err);
// import-NAME (lower case) for a format of the format table.
std::string ImportCommandName(const TFileFormat& format);
int RunImportFormat(const TFileFormat& format, const TArgs& args, std::ostream& out,
                    std::ostream& err);
int RunThreads(const TArgs& args, std::ostream& out, std::ostream& err);

// Prints "usage: lindwell-tool NAME ARGUMENTS" for the named command to
// `err` and returns kExitUsage.
int UsageError(const char* name, std::ostream& err, const std::string& problem = {});

// Tells on `err` how many values of a loaded file were outside their range
// and read as safe values; nothing when there were none.
void NoteRepairs(int32_t repaired, std::ostream& err);

} // namespace lw::cli
