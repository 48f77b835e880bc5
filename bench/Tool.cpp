#include "Tool.h"

#include "Measure.h"
#include "base/DateTimeText.h"
#include "ui/Application.h"

namespace bench {

InProcessTool::InProcessTool() {
    ReloadFormatSettings();
    ui::App().SetTitle(kAppTitle);
    Recreate();
}

InProcessTool::~InProcessTool() {
    form_.reset();
    // Empties the global variant while com_ still keeps COM up; members go only after this body.
    Connection.put();
}

void InProcessTool::Recreate() {
    form_.reset();
    form_ = std::make_unique<TForm1>();
    Settle(300);
}
} // namespace bench
