#pragma once

#include <QString>
#include <stdexcept>

namespace jet {

// A failure of the data layer: what was attempted and what the engine said.
class Error : public std::runtime_error {
public:
    explicit Error(const QString& message, const QString& statement = {});

    const QString& message() const { return message_; }
    const QString& statement() const { return statement_; }

private:
    QString message_;
    QString statement_;
};

} // namespace jet
