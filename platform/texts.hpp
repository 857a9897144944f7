#pragma once
// The texts that both programs, or two layers of one, show alike: each is
// written here once, and every place that shows it names it from here.
#include <string>
#include <string_view>

namespace kova::texts {

// The questions before the current data would be lost, and their title.
inline constexpr const char* kSaveCaption = "保存確認";
inline constexpr const char* kUnsavedData = "現在開いているデータが保存されていません。保存しますか？";
inline constexpr const char* kUnsavedConditions = "検討条件が更新されています。保存しますか？";
// Printing before any calculation left its reports, and its title.
inline constexpr const char* kPrintCaption = "帳票印刷";
inline constexpr const char* kNothingToPrint = "未計算の為、印刷する帳票はありません。";
// The title of a refused file at start-up.
inline constexpr const char* kLoadErrorCaption = "ロードエラー";
// The menu item of the About box.
inline constexpr const char* kVersionMenu = "ﾊﾞｰｼﾞｮﾝ情報(&A)";
// The font faces the windows are laid out in: proportional and fixed pitch.
inline constexpr const char* kUiFace = "ＭＳ Ｐゴシック";
inline constexpr const char* kFixedFace = "ＭＳ ゴシック";
// The time axis of the settlement graphs.
inline constexpr const char* kElapsedDaysAxis = "経  過  時  間 (日)";

// The kinds of file a message names: the reports both the engine and the
// prediction write, the conditions the editor writes.
inline constexpr const char* kReportFileKind = "帳票ﾌｧｲﾙ";
inline constexpr const char* kConditionFileKind = "条件ﾌｧｲﾙ";

// "帳票ﾌｧｲﾙ(TK_DATA.PDT)に書き込み出来ません。": a file of a kind that
// could not be written.
inline std::string CannotWrite(std::string_view kind, std::string_view file) {
    return std::string(kind) + "(" + std::string(file) + ")に書き込み出来ません。";
}

}  // namespace kova::texts
