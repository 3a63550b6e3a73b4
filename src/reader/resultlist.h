#pragma once

namespace jet {
class Recordset;
}

namespace reader {

class MainWindow;

// The result list (datalist2) and its parallel numbers (resultCodes, resultCount), filled from
// the name and xxbh columns of an open record set, which is closed afterwards.
class ResultList {
public:
    static int fill(MainWindow& w, jet::Recordset& records);
};

} // namespace reader
