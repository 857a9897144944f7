#pragma once
// The calculation run (conditions, save question, snapshot, input file,
// engine, read-back) and printing through the outside viewer.
#include <string>

#include "editing/project_commands.hpp"
#include "editing/session.hpp"
#include "platform/texts.hpp"

namespace kova {

inline constexpr const char* kCalcErrorText = "計算過程でエラーが発生しました。";

// What a section lacks for a calculation, as the run tells it before it
// asks anything: "" when it has a soil layer and a calculation position.
std::string MissingForCalculation(const Model& m);
inline constexpr const char* kNothingToPrintText = texts::kNothingToPrint;
inline constexpr const char* kPrintCaption = texts::kPrintCaption;
// Lines of the engine's standard error shown at most.
inline constexpr int kEngineMessageLines = 20;

// The first `maxLines` messages of what the engine wrote, trailing blank
// lines dropped, joined by CR; bytes that are not UTF-8 are replaced. The
// caption the engine writes before a line stays where it names what the
// line is about ("LogCv-LogP曲線: "), not where it is the engine's own title
// ("error: ", "圧密沈下: ") or the text names it already. Lines that differ
// only in the calculation position they begin with are shown once, the
// positions listed under it; a line said twice is shown once.
std::string EngineMessageText(const std::string& errorOutput, int maxLines = kEngineMessageLines);

// The text with the user's name after each soil layer, embankment and cut
// that it names by number ("土層 2" becomes "土層 2「Ac1」"); blocks without a
// name are left as they are.
std::string NameEngineBlocks(const std::string& text, const Model& m);

class RunCommands {
public:
    RunCommands(Session& s, Services& sv, CommandHost& host, ProjectCommands& project)
        : s_(s), sv_(sv), host_(host), project_(project) {}

    void Calculate();
    void Print();

private:
    Session& s_;
    Services& sv_;
    CommandHost& host_;
    ProjectCommands& project_;
};

}  // namespace kova
