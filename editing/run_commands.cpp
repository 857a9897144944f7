#include "editing/run_commands.hpp"

#include <algorithm>
#include <cstring>
#include <string_view>
#include <vector>

#include "editing/results.hpp"
#include "editing/stale_results.hpp"
#include "model/calcinput.hpp"
#include "model/projectfile.hpp"
#include "textio/textfile.hpp"

namespace kova {

namespace {

// Replaces every byte that does not start a valid UTF-8 sequence by "?".
std::string ValidUtf8(const std::string& s) {
    std::string out;
    std::size_t i = 0;
    while (i < s.size()) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        std::size_t n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
        bool ok = n > 0 && i + n <= s.size();
        for (std::size_t k = 1; ok && k < n; ++k) ok = (static_cast<unsigned char>(s[i + k]) & 0xC0) == 0x80;
        if (ok && n > 1 && c < 0xC2) ok = false;  // overlong two-byte forms
        if (ok) {
            out.append(s, i, n);
            i += n;
        } else {
            out += '?';
            ++i;
        }
    }
    return out;
}

// The engine's box titles that say nothing of what a line is about: its
// own title and the one of its refusals.
bool GenericCaption(std::string_view c) { return c == "error" || c == "圧密沈下"; }

// A line the engine wrote, "<caption>: <text>" (its line breaks are CRs).
// The caption stays where it names the subject ("LogCv-LogP曲線",
// "段階載荷") and the text does not already say it.
struct EngineLine {
    std::string caption, text;
};
EngineLine SplitEngineLine(const std::string& l) {
    const std::size_t colon = l.find(": ");
    if (colon == std::string::npos || colon == 0 || l.find(' ') < colon) return {{}, l};
    EngineLine e{l.substr(0, colon), l.substr(colon + 2)};
    if (GenericCaption(e.caption) || e.text.find(e.caption) != std::string::npos) e.caption.clear();
    return e;
}

// The length of the position a text begins with, its ": " included
// ("計算位置 2「B」 (X=1.000) 第1段階: "), 0 when it begins with none.
std::size_t PositionPrefix(const std::string& t) {
    static const std::string head = "計算位置 ";
    if (t.compare(0, head.size(), head) != 0 || t.size() <= head.size() || t[head.size()] < '0' || t[head.size()] > '9')
        return 0;
    const std::size_t x = t.find(" (X=", head.size());
    const std::size_t close = x == std::string::npos ? x : t.find(')', x);
    const std::size_t sep = close == std::string::npos ? close : t.find(": ", close);
    if (sep == std::string::npos) return 0;
    // Between the abscissa and ": " stands at most the stage.
    const std::string between = t.substr(close + 1, sep - close - 1);
    if (!between.empty() && between.rfind(" 第", 0) != 0) return 0;
    return sep + 2;
}

}  // namespace

std::string EngineMessageText(const std::string& errorOutput, int maxLines) {
    std::vector<std::string> lines = SplitLines(ValidUtf8(errorOutput));
    for (std::string& l : lines)
        if (!l.empty() && l.back() == '\r') l.pop_back();
    while (!lines.empty() && lines.back().find_first_not_of(" \t") == std::string::npos) lines.pop_back();
    // Lines that differ only in the position they concern become one, with
    // the positions; a line said twice is shown once.
    struct Told {
        std::string caption, text;
        std::vector<std::string> places;
    };
    std::vector<Told> told;
    for (const std::string& l : lines) {
        EngineLine e = SplitEngineLine(l);
        std::string place;
        if (const std::size_t at = PositionPrefix(e.text); at > 0) {
            place = e.text.substr(0, at - 2);
            e.text.erase(0, at);
        }
        auto same = std::find_if(told.begin(), told.end(), [&](const Told& t) {
            return t.caption == e.caption && t.text == e.text && t.places.empty() == place.empty();
        });
        if (same == told.end()) {
            told.push_back({e.caption, e.text, {}});
            same = told.end() - 1;
        }
        if (!place.empty() && std::find(same->places.begin(), same->places.end(), place) == same->places.end())
            same->places.push_back(place);
    }
    std::string text;
    for (std::size_t i = 0; i < told.size() && static_cast<int>(i) < maxLines; ++i) {
        const Told& t = told[i];
        if (i) text += '\r';
        if (!t.caption.empty()) text += t.caption + ": ";
        if (t.places.size() == 1) text += t.places[0] + ": ";
        text += t.text;
        if (t.places.size() > 1) {
            text += "\r（";
            for (std::size_t k = 0; k < t.places.size(); ++k) text += (k ? "、" : "") + t.places[k];
            text += "）";
        }
    }
    return text;
}

std::string NameEngineBlocks(const std::string& text, const Model& m) {
    struct Kind {
        const char* word;
        const std::array<SoilBlock, kMaxBlocks + 1>* table;
        int count;
    };
    const Kind kinds[] = {{"土層 ", &m.SoilLayer, m.SoilLayerCount},
                          {"盛土 ", &m.Embankment, m.EmbankmentCount},
                          {"切土 ", &m.CutBlock, m.CutCount}};
    std::string out;
    std::size_t at = 0;
    while (at < text.size()) {
        bool named = false;
        for (const Kind& k : kinds) {
            const std::size_t w = std::strlen(k.word);
            if (text.compare(at, w, k.word) != 0) continue;
            std::size_t end = at + w;
            while (end < text.size() && text[end] >= '0' && text[end] <= '9' && end - at - w < 4) ++end;
            if (end == at + w || (end < text.size() && text[end] >= '0' && text[end] <= '9')) break;
            const int number = std::stoi(text.substr(at + w, end - at - w));
            out.append(text, at, end - at);
            at = end;
            if (number >= 1 && number <= k.count && !(*k.table)[number - 1].Name.empty())
                out += "「" + (*k.table)[number - 1].Name + "」";
            named = true;
            break;
        }
        if (!named) out += text[at++];
    }
    return out;
}

std::string MissingForCalculation(const Model& m) {
    const bool layers = m.SoilLayerCount > 0, positions = m.CalcPosCount > 0;
    if (layers && positions) return {};
    std::string text = !layers && !positions ? "土層と沈下予測個所がありません。" : !layers ? "土層がありません。" : "沈下予測個所がありません。";
    text += "\r計算するには、";
    if (!layers) text += "「ブロック」の「新規土層」で土層を登録";
    if (!layers && !positions) text += "し、";
    if (!positions) text += "「計算位置」で沈下予測個所を入力";
    return text + "してください。";
}

namespace {

// Whether the engine wrote one of its refusals (caption "error") on its
// standard error, which is why it ended.
bool ToldAnError(const std::string& errorOutput) {
    for (const std::string& l : SplitLines(errorOutput))
        if (l.rfind("error: ", 0) == 0) return true;
    return false;
}

}  // namespace

void RunCommands::Calculate() {
    host_.SelectToolOption(kNoToolOption);
    host_.ResetTool(ToolReset::kCanvasTaken);
    // An empty section gives the engine nothing to compute: no question,
    // no file, no run, only what is missing.
    if (const std::string missing = MissingForCalculation(s_.m()); !missing.empty()) {
        sv_.msg.Notify(missing, MsgIcon::Exclamation);
        return;
    }
    if (!host_.ShowConditionsDialog()) return;
    if (!project_.CheckUnsavedChanges(kCondQuestion, ProjectCommands::OnFailedSave::GoOn)) return;
    if (WriteCondFile(s_.m(), s_.ps, kSnapCal, 1, sv_.msg) != 0) return;
    // Nothing of the previous run may survive this one: a stale table or
    // report would pass for this run's.
    if (!project_.DeleteStaleResults(true)) {
        host_.Refresh();
        return;
    }
    if (!WriteCalcInput(s_.m(), s_.ps.AppPath, sv_.msg)) {
        host_.Refresh();
        return;
    }

    ProcessRequest req{s_.engineProgram, {}, s_.ps.AppPath};
    req.captureStderr = true;
    req.notice = host_.EngineNotice();
    host_.SetBusy(true);
    ProcessStatus st = sv_.processes.RunAndWait(req);
    host_.SetBusy(false);

    // A stopped engine was cut off mid-sentence: what it said is no reason.
    const bool stopped = st.state == ProcessState::Stopped;
    const std::string said = stopped ? std::string() : NameEngineBlocks(EngineMessageText(st.errorOutput), s_.m());
    if (!said.empty()) sv_.msg.Notify(said, MsgIcon::Exclamation);
    std::string why;
    if (st.Succeeded() && ReadResults(s_.ps.AppPath, s_.m(), &why)) {
        s_.resultsReady = true;
    } else {
        // Whatever the engine said before it ended (a warning, half its
        // files), the run failed: nothing of it is drawn or printed, and the
        // user hears so last.
        s_.resultsReady = false;
        ClearResults(s_.m());
        const std::vector<std::filesystem::path> stayed = DeleteFailedRunOutput(s_.ps.AppPath);
        if (st.state == ProcessState::Crashed) why = "計算プログラムが異常終了しました。";
        // An engine that ended by its own refusal has told why; warnings
        // alone, a crash or silence are followed by the failure.
        const bool refusedItself = st.Exited() && st.exitCode != 0 && ToldAnError(st.errorOutput);
        if (!refusedItself || !stayed.empty()) {
            std::string text = refusedItself ? std::string() : std::string(kCalcErrorText);
            if (!why.empty() && !refusedItself) text += "\r" + why;
            if (!stayed.empty()) text += (text.empty() ? "" : "\r") + DeleteFailedText(stayed.front());
            sv_.msg.Notify(text, MsgIcon::Exclamation);
        }
    }
    host_.Refresh();
}

void RunCommands::Print() {
    const bool current = WriteCondFile(s_.m(), s_.ps, kSnapEdt, 1, sv_.msg) == 0;
    if (!s_.resultsReady) {
        sv_.msg.Notify(kNothingToPrintText, MsgIcon::Information, kPrintCaption);
        return;
    }
    // Without the current state written, an older snapshot must not vouch
    // for the results.
    if (!current || CondFilesDiffer(s_.ps, kSnapCal, kSnapEdt) != 0)
        sv_.msg.Notify("前回の計算よりデータが更新されています。\r\n前回の計算結果の印刷を行います。",
                       MsgIcon::Information, kPrintCaption);
    RunViewer(
        sv_.processes, sv_.msg, s_.ps.AppPath, [this](bool enabled) { host_.SetBusy(!enabled); }, s_.programDir,
        "TK");
}

}  // namespace kova
