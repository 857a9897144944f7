#pragma once
// "促進工法の入力": the ground improvement of every soil layer, stored on OK.
#include <array>
#include <string_view>

#include "dialogs/forms/column_keys.hpp"
#include "dialogs/forms/dialog11_form.hpp"
#include "dialogs/dialog_base.hpp"
#include "dialogs/grid/qex_flg.hpp"

class QPushButton;

namespace kova {

class Dialog11 : public CommitDialog {
    Q_OBJECT
public:
    Dialog11(EditorHost& host, QWidget* owner);

    // The grid's columns, column 0 first; the values stand in the order of
    // the form's values.
    static constexpr std::array<const char*, 3 + kDrainValueCount> kColumns{
        "no", "name", "method", "spacing", "diameter", "alpha", "perm_ratio", "share_ratio", "replace_ratio"};
    static constexpr int Column(std::string_view key) { return KeyedCol(kColumns, key); }

    grid::QEX_FLG* Qflg_SB() { return grid_; }
    QPushButton* OKButton() { return ok_; }
    QPushButton* CancelButton() { return cancel_; }

protected:
    bool Commit() override;

private:
    void CheckEdit();

    grid::QEX_FLG* grid_ = nullptr;
    QPushButton* ok_ = nullptr;
    QPushButton* cancel_ = nullptr;
};

}  // namespace kova
