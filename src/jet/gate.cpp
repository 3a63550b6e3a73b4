#include "gate.h"

#include "error.h"

#include <QByteArray>
#include <QHash>
#include <QRandomGenerator>
#include <QSet>
#include <cstring>
#include <utility>
// The plain SHA-256 calls: unlike the library's generic digests they need no provider set-up,
// a few milliseconds at every start of the reader.
#define OPENSSL_SUPPRESS_DEPRECATED
#include <openssl/crypto.h>
#include <openssl/rand.h>
#include <openssl/sha.h>
#include <sqlite3.h>

namespace jet::gate {

namespace {

constexpr int kIterations = rounds;
constexpr int kSaltBytes = 16;
constexpr int kHashBytes = 32;
const char* const kKdf = "pbkdf2-hmac-sha256";

int derivationCount = 0;

QByteArray derive(const QByteArray& password, const QByteArray& salt, int iterations) {
    ++derivationCount;
    return pbkdf2Sha256(password, salt, iterations);
}

// A per-process random key, so that the cache of verified pairs holds no password-equivalent value
// that outlives the process.
const QByteArray& processKey() {
    static const QByteArray key = [] {
        QByteArray k(32, Qt::Uninitialized);
        QRandomGenerator::system()->generate(k.begin(), k.end());
        return k;
    }();
    return key;
}

QByteArray cacheKey(const QByteArray& salt, const QByteArray& hash, int iterations, const QByteArray& password) {
    QByteArray input = processKey();
    input += salt;
    input += hash;
    input += QByteArray::number(iterations);
    input += '\0';
    input += password;
    unsigned char digest[SHA256_DIGEST_LENGTH];
    SHA256_CTX context;
    SHA256_Init(&context);
    SHA256_Update(&context, input.constData(), size_t(input.size()));
    SHA256_Final(digest, &context);
    OPENSSL_cleanse(input.data(), size_t(input.size()));
    return QByteArray(reinterpret_cast<const char*>(digest), SHA256_DIGEST_LENGTH);
}

QSet<QByteArray>& verified() {
    static QSet<QByteArray> set;
    return set;
}

// Salt and hash written for each password by this process, under a keyed digest of the password.
QHash<QByteArray, std::pair<QByteArray, QByteArray>>& writtenRows() {
    static QHash<QByteArray, std::pair<QByteArray, QByteArray>> rows;
    return rows;
}

} // namespace

QByteArray pbkdf2Sha256(const QByteArray& password, const QByteArray& salt, int iterations) {
    static_assert(kHashBytes == SHA256_DIGEST_LENGTH, "one block of output");
    if (iterations < 1)
        throw Error(QStringLiteral("The key derivation failed"));
    // HMAC with its two keyed states computed once: each round is then two compressions, where the
    // library's one-call derivation sets up a context and its copies for every round.
    unsigned char key[SHA256_CBLOCK] = {};
    if (password.size() > SHA256_CBLOCK) {
        SHA256_CTX c;
        SHA256_Init(&c);
        SHA256_Update(&c, password.constData(), size_t(password.size()));
        SHA256_Final(key, &c);
        OPENSSL_cleanse(&c, sizeof c);
    } else if (!password.isEmpty()) {
        std::memcpy(key, password.constData(), size_t(password.size()));
    }
    unsigned char pad[SHA256_CBLOCK];
    SHA256_CTX inner;
    SHA256_CTX outer;
    SHA256_CTX round;
    for (int i = 0; i < SHA256_CBLOCK; ++i)
        pad[i] = key[i] ^ 0x36;
    SHA256_Init(&inner);
    SHA256_Update(&inner, pad, sizeof pad);
    for (int i = 0; i < SHA256_CBLOCK; ++i)
        pad[i] = key[i] ^ 0x5c;
    SHA256_Init(&outer);
    SHA256_Update(&outer, pad, sizeof pad);

    const unsigned char blockIndex[4] = {0, 0, 0, 1};
    unsigned char u[SHA256_DIGEST_LENGTH];
    unsigned char t[SHA256_DIGEST_LENGTH];
    round = inner;
    SHA256_Update(&round, salt.constData(), size_t(salt.size()));
    SHA256_Update(&round, blockIndex, sizeof blockIndex);
    SHA256_Final(u, &round);
    round = outer;
    SHA256_Update(&round, u, sizeof u);
    SHA256_Final(u, &round);
    std::memcpy(t, u, sizeof t);
    for (int n = 1; n < iterations; ++n) {
        round = inner;
        SHA256_Update(&round, u, sizeof u);
        SHA256_Final(u, &round);
        round = outer;
        SHA256_Update(&round, u, sizeof u);
        SHA256_Final(u, &round);
        for (int i = 0; i < SHA256_DIGEST_LENGTH; ++i)
            t[i] ^= u[i];
    }
    const QByteArray out(reinterpret_cast<const char*>(t), sizeof t);
    OPENSSL_cleanse(key, sizeof key);
    OPENSSL_cleanse(pad, sizeof pad);
    OPENSSL_cleanse(&inner, sizeof inner);
    OPENSSL_cleanse(&outer, sizeof outer);
    OPENSSL_cleanse(&round, sizeof round);
    OPENSSL_cleanse(u, sizeof u);
    OPENSSL_cleanse(t, sizeof t);
    return out;
}

void protect(sqlite3* db, const QString& password) {
    const QByteArray pw = password.toUtf8();
    // Every database given one password in this process gets the same row: a writer makes a whole
    // store in one run, and the reader then verifies each password once for the store instead of
    // once a database (a key derivation each time it first opens one of the letter indexes).
    const QByteArray id = cacheKey({}, {}, 0, pw);
    auto row = writtenRows().constFind(id);
    if (row == writtenRows().cend()) {
        QByteArray salt(kSaltBytes, Qt::Uninitialized);
        if (RAND_bytes(reinterpret_cast<unsigned char*>(salt.data()), kSaltBytes) != 1)
            throw Error(QStringLiteral("No random numbers for the password gate"));
        row = writtenRows().insert(id, {salt, derive(pw, salt, kIterations)});
    }
    const QByteArray salt = row->first;
    const QByteArray hash = row->second;

    char* message = nullptr;
    if (sqlite3_exec(db, "create table jet_gate(kdf text, iterations integer, salt blob, hash blob)", nullptr, nullptr,
                     &message) != SQLITE_OK) {
        const QString text = QString::fromUtf8(message);
        sqlite3_free(message);
        throw Error(text);
    }
    sqlite3_stmt* stmt = nullptr;
    sqlite3_prepare_v2(db, "insert into jet_gate values (?, ?, ?, ?)", -1, &stmt, nullptr);
    sqlite3_bind_text(stmt, 1, kKdf, -1, SQLITE_STATIC);
    sqlite3_bind_int(stmt, 2, kIterations);
    sqlite3_bind_blob(stmt, 3, salt.constData(), int(salt.size()), SQLITE_TRANSIENT);
    sqlite3_bind_blob(stmt, 4, hash.constData(), int(hash.size()), SQLITE_TRANSIENT);
    const int rc = sqlite3_step(stmt);
    sqlite3_finalize(stmt);
    if (rc != SQLITE_DONE)
        throw Error(QString::fromUtf8(sqlite3_errmsg(db)));
    verified().insert(cacheKey(salt, hash, kIterations, pw));
}

bool verify(sqlite3* db, const QString& schema, const QString& password) {
    const QByteArray sql = "select kdf, iterations, salt, hash from \"" + schema.toUtf8() + "\".jet_gate";
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db, sql.constData(), -1, &stmt, nullptr) != SQLITE_OK) {
        sqlite3_finalize(stmt);
        return false;
    }
    bool ok = false;
    if (sqlite3_step(stmt) == SQLITE_ROW) {
        const QByteArray kdf(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)),
                             sqlite3_column_bytes(stmt, 0));
        const sqlite3_int64 iterations = sqlite3_column_int64(stmt, 1);
        const QByteArray salt(static_cast<const char*>(sqlite3_column_blob(stmt, 2)), sqlite3_column_bytes(stmt, 2));
        const QByteArray hash(static_cast<const char*>(sqlite3_column_blob(stmt, 3)), sqlite3_column_bytes(stmt, 3));
        // The row comes from the file: only the parameters protect() writes are run, so a forged
        // count cannot hold the program in the key derivation for minutes.
        if (kdf == kKdf && iterations == kIterations && salt.size() == kSaltBytes && hash.size() == kHashBytes) {
            const QByteArray pw = password.toUtf8();
            const QByteArray key = cacheKey(salt, hash, kIterations, pw);
            if (verified().contains(key)) {
                ok = true;
            } else {
                const QByteArray derived = derive(pw, salt, kIterations);
                ok = CRYPTO_memcmp(derived.constData(), hash.constData(), size_t(kHashBytes)) == 0;
                if (ok)
                    verified().insert(key);
            }
        }
    }
    sqlite3_finalize(stmt);
    return ok;
}

int derivations() {
    return derivationCount;
}

} // namespace jet::gate
