#pragma once
// The tool's own main window inside a benchmark process, started as the program starts it.
#include <memory>
#include <string>
#include <vector>

#include "app/Unit1.h"
#include "base/Com.h"

namespace bench {

class InProcessTool {
public:
    InProcessTool();
    ~InProcessTool();
    TForm1& Form() { return *form_; }
    // The controls a benchmark measures.
    ui::Memo& Memo() { return form_->JournalMemo(); }
    ui::StringGrid& Grid() { return form_->SessionsGrid(); }
    // A fresh main window: an empty journal and grid.
    void Recreate();

private:
    base::ComApartment com_;
    std::unique_ptr<TForm1> form_;
};

} // namespace bench
