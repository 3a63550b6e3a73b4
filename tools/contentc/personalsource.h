#pragma once

#include "sourceerror.h"
#include "storemodel.h"

namespace content {

// The personal code catalogue ("personal/catalogue.txt"), one item a line, "#" comments:
//   NUMALL TYPE                  a side-dictionary category: 2 digits, or 6 below a 2-digit one
//   XXBH TITLE | FILE | MARK     a personal code record below a 6-digit category; FILE lies in
//                                "personal/files/" and is copied to the personal folder
class PersonalSource {
public:
    static void parse(const QString& text, const QString& file, StoreModel& model, QStringList& filesNeeded,
                      Diagnostics& diagnostics);

    // Files shown in the browser get a jblb ending in "1".
    static QString jblbFor(const QString& fileName);
};

} // namespace content
