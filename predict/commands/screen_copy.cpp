/*
 * Validates the observation grid's texts and copies them into a StationRecord.
 * CopyScreenIntoStation checks Sa, then Sa', then every row's date, then each row's settlement,
 * remark and switch cells. The first failure shows a message, sets *badRow when a row is at fault,
 * and returns false with the station unchanged. Only when every check passes are Sa, Sa' and the
 * rows stored.
 */
#include "predict/commands/screen_copy.hpp"

#include <cmath>
#include <limits>

#include "predict/hyperbolic.hpp"
#include "textio/numfmt.hpp"
#include "textio/cell_text.hpp"
#include "rules/limits.hpp"
#include "textio/storable_text.hpp"

namespace kova::predict {

// This is the inverse of ParseGridDate, going through the grid's own date format.
std::string GridDateText(Date d) {
    grid::CellDate c;
    d.Ymd(c.year, c.month, c.day);
    return grid::FormatDate(c);
}

std::optional<Date> ParseGridDate(std::string_view text) {
    const auto c = grid::ParseDate(text);
    if (!c) return std::nullopt;
    auto date = Date::FromYmd(c->year, c->month, c->day);
    // The zero date (1899/12/30) is how a row without a date shows; a file
    // may hold it as a reading, and it must read back as it shows.
    if (!date || (date->serial != 0 && !date->IsValid())) return std::nullopt;
    return date;
}

double CellValue(std::string_view text) {
    // Unreadable text becomes NaN, so every comparison with it is false and every limit check
    // fails.
    return grid::NumericValue(text).value_or(std::numeric_limits<double>::quiet_NaN());
}

int FirstRowWithoutDate(const GridTexts& grid) {
    for (int r = 1; r <= grid.rowsInUse; ++r)
        if (!ParseGridDate(grid.text(r, kColDate))) return r;
    // Rows are counted from 1, so 0 means every row in use has a date, and callers test it as
    // false.
    return 0;
}

std::optional<std::string> RefuseCell(int row, int col, std::string_view text) {
    if (col == kColRemark && !IsStorableText(text))
        return ForbiddenTextMessage(grid::FieldText(kColumnHeaders[col], row), text);
    // The observation file takes no other settlement (NaN, a number too
    // large to hold, fails the check too); a switch is 1 (left out of the
    // fit) or 0 or empty (kept), never another number that would read as kept.
    for (const auto& [c, item] : {std::pair{kColSettlement, Item::ObsSettlement}, std::pair{kColSW, Item::ObsSwitch}})
        if (col == c && !WithinTypedLimit(item, CellValue(text)))
            return grid::OutOfRangeText(kColumnHeaders[col], row, TypedRangeText(item));
    return std::nullopt;
}

void StoreGridRows(const GridTexts& grid, StationRecord& s) {
    // Rows beyond kMaxObservations are dropped. A date or settlement that does not parse leaves
    // the row's value as ResizeRows left it.
    const int count = std::min(grid.rowsInUse, kMaxObservations);
    s.ResizeRows(count);
    for (int i = 1; i <= count; ++i) {
        if (auto d = ParseGridDate(grid.text(i, kColDate))) s.ObsDate[i] = *d;
        // The grid's own numeric value is preferred when the grid supplies one; otherwise the text
        // is parsed.
        const double v = grid.value ? grid.value(i, kColSettlement).value_or(std::nan(""))
                                    : CellValue(grid.text(i, kColSettlement));
        if (std::isfinite(v)) s.Settlement[i] = v;
        std::string remark = grid.text(i, kColRemark);
        if (IsStorableText(remark)) s.Remark[i] = std::move(remark);
        // Only a switch of exactly 1 is stored as 1; empty or any other text is stored as 0.
        s.SW[i] = CellValue(grid.text(i, kColSW)) == 1 ? 1 : 0;
    }
}

std::optional<std::int16_t> RangeValue(std::string_view text) { return grid::IntegerValue(text); }

bool CopyScreenIntoStation(const GridTexts& grid, std::string_view tsText, std::string_view teText,
                           StationRecord& station, MessageSink& messages, int* badRow) {
    // This is reset first, so a failure at Sa or Sa' reports row 0 and never a row from an earlier
    // call.
    if (badRow) *badRow = 0;
    const auto sa = RangeValue(tsText);
    if (!sa) {
        messages.Show(DataError(kBadSa));
        return false;
    }
    const auto saPrime = RangeValue(teText);
    if (!saPrime) {
        messages.Show(DataError(kBadSaPrime));
        return false;
    }
    if (int row = FirstRowWithoutDate(grid)) {
        messages.Notify(kBadDateText, MsgIcon::None);
        if (badRow) *badRow = row;
        return false;
    }
    // The cells are checked row by row, in the order settlement, remark, switch, so the message
    // names the first bad cell reading down the grid.
    for (int r = 1; r <= grid.rowsInUse; ++r)
        for (int c : {kColSettlement, kColRemark, kColSW})
            if (auto why = RefuseCell(r, c, grid.text(r, c))) {
                messages.Notify(*why, MsgIcon::Exclamation);
                if (badRow) *badRow = r;
                return false;
            }
    // These are assigned only after every check has passed, so a refused copy leaves the station
    // as it was.
    station.Sa = *sa;
    station.SaPrime = *saPrime;
    StoreGridRows(grid, station);
    return true;
}

std::string ResultLabel(double v, int decimals, bool trailingBlank) {
    // The blank is added before aligning, so it shifts the number one column left: 1.5 with 2
    // decimals gives "1.50 " right-aligned in 13 columns.
    std::string t = FormatFixed(v, decimals);
    if (trailingBlank) t += ' ';
    return AlignRight(t, 13);
}

}  // namespace kova::predict
