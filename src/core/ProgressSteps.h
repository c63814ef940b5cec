// What long file operations need from a progress window: a step total, the
// bar and Cancel button shown, one step at a time. The progress window's
// Cancel clears GLCONTINUE; the operations test it between steps.
#pragma once

#include <QtGlobal>

class ProgressSteps {
public:
    virtual ~ProgressSteps() = default;
    virtual void setTotalSteps(qint64 total) = 0;
    virtual void showBarAndCancel() = 0;
    virtual void advance() = 0;
};
