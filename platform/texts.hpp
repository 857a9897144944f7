#pragma once
// The texts that both programs, or two layers of one, show alike: each is
// written here once, and every place that shows it names it from here.
#include <string>
#include <string_view>

namespace kova::texts {

// The questions before the current data would be lost.
inline constexpr const char* kUnsavedData = "現在開いているデータが保存されていません。保存しますか？";
inline constexpr const char* kUnsavedConditions = "検討条件が更新されています。保存しますか？";
// Printing before any calculation left its reports.
inline constexpr const char* kNothingToPrint = "未計算の為、印刷する帳票はありません。";
// The menu item of the About box.
inline constexpr const char* kVersionMenu = "ﾊﾞｰｼﾞｮﾝ情報(&A)";
// The time axis of the settlement graphs.
inline constexpr const char* kElapsedDaysAxis = "経  過  時  間 (日)";

// "帳票ﾌｧｲﾙ(TK_DATA.PDT)に書き込み出来ません。": a file of a kind that
// could not be written.
inline std::string CannotWrite(std::string_view kind, std::string_view file) {
    return std::string(kind) + "(" + std::string(file) + ")に書き込み出来ません。";
}

}  // namespace kova::texts
