/*
 * Each call is first appended to a public log, then answered from the front of its own scripted
 * queue. Once a queue is empty, a fixed fallback answers instead. Scripted answers are used in
 * order, one per call, and are not reused.
 */
#include "testing/fakes.hpp"

namespace kova {

MsgAnswer RecordingMessages::Show(const Message& m) {
    shown.push_back(m);
    // The hook runs after the box is logged and before an answer is taken.
    if (onShow) onShow(m);
    if (!answers_.empty()) {
        MsgAnswer a = answers_.front();
        answers_.pop_front();
        return a;
    }
    return DefaultAnswer(m);
}

std::optional<int> RecordingMessages::Choose(const Choice& c) {
    asked.push_back(c);
    // An empty script answers with the choice's preselected option, not with a cancel.
    if (choices_.empty()) return c.preselected;
    const std::optional<int> a = choices_.front();
    choices_.pop_front();
    return a;
}

std::optional<std::filesystem::path> ScriptedFileDialogs::Next() {
    if (answers_.empty()) return std::nullopt;
    auto a = std::move(answers_.front());
    answers_.pop_front();
    return a;
}

std::optional<std::filesystem::path> ScriptedFileDialogs::OpenFile(const FileDialogRequest& req) {
    calls.push_back({false, req});
    return Next();
}

std::optional<std::filesystem::path> ScriptedFileDialogs::SaveFile(const FileDialogRequest& req) {
    calls.push_back({true, req});
    return Next();
}

ProcessStatus ScriptedProcesses::RunAndWait(const ProcessRequest& req) {
    started.push_back(req);
    if (answers_.empty()) return ProcessStatus{ProcessState::Exited, 0, {}};
    ProcessStatus s = std::move(answers_.front());
    answers_.pop_front();
    return s;
}

bool MemorySettings::Save(const std::string& app, const std::string& section,
                          const std::string& key, const std::string& value) {
    // The first save for an app and section pair creates that section's list; Save reports success
    // every time.
    PutSetting(sections_[{app, section}], key, value);
    return true;
}

SettingPairs MemorySettings::GetAll(const std::string& app, const std::string& section) const {
    auto it = sections_.find({app, section});
    // An unknown app and section pair yields an empty list, not an error.
    return it == sections_.end() ? SettingPairs{} : it->second;
}

}  // namespace kova
