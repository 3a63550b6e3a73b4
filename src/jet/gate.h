#pragma once

#include <QByteArray>
#include <QString>

struct sqlite3;

// The password gate: a database file keeps a salted PBKDF2 hash of its password (table jet_gate),
// never the password. Verified pairs are remembered for the process as keyed digests, so a
// reopening costs one SHA-256 instead of the key derivation.
namespace jet::gate {

// Stores the hash of `password` in the main schema of a new database.
void protect(sqlite3* db, const QString& password);

// True when `password` is the password of the database attached as `schema`. False for a wrong
// password and for a file that is not a protected database alike.
bool verify(sqlite3* db, const QString& schema, const QString& password);

// Rounds of the key derivation of the hashes this gate writes.
constexpr int rounds = 60000;

// PBKDF2-HMAC-SHA256 with one block (32 bytes) of output: the key derivation of the gate.
QByteArray pbkdf2Sha256(const QByteArray& password, const QByteArray& salt, int iterations);

// Number of key derivations run by this process (for tests of the cache).
int derivations();

} // namespace jet::gate
