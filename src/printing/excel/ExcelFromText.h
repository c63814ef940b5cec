// VELTOEXCELFROMTEXT: a VELTOEXCEL that always turns the default text file of
// the temporary folder into a workbook and saves it under the name its
// creator gives (first parameter), or the default workbook name.
#pragma once

#include "printing/excel/VeltoExcel.h"

class VELTOEXCELFROMTEXT : public VELTOEXCEL {
protected:
    void INITCLASSVARIABLES(const QVariantList& params) override;
};
