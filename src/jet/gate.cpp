#include "gate.h"

#include "error.h"

#include <QByteArray>
#include <QSet>
#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>
#include <sqlite3.h>

namespace jet::gate {

namespace {

constexpr int kIterations = 60000;
constexpr int kSaltBytes = 16;
constexpr int kHashBytes = 32;
const char* const kKdf = "pbkdf2-hmac-sha256";

int derivationCount = 0;

QByteArray derive(const QByteArray& password, const QByteArray& salt, int iterations) {
    ++derivationCount;
    QByteArray out(kHashBytes, Qt::Uninitialized);
    if (PKCS5_PBKDF2_HMAC(password.constData(), int(password.size()),
                          reinterpret_cast<const unsigned char*>(salt.constData()), int(salt.size()), iterations,
                          EVP_sha256(), kHashBytes, reinterpret_cast<unsigned char*>(out.data())) != 1)
        throw Error(QStringLiteral("The key derivation failed"));
    return out;
}

// A per-process random key, so that the cache of verified pairs holds no password-equivalent value
// that outlives the process.
const QByteArray& processKey() {
    static const QByteArray key = [] {
        QByteArray k(32, Qt::Uninitialized);
        if (RAND_bytes(reinterpret_cast<unsigned char*>(k.data()), int(k.size())) != 1)
            throw Error(QStringLiteral("No random numbers for the password gate"));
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
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    EVP_Digest(input.constData(), size_t(input.size()), digest, &length, EVP_sha256(), nullptr);
    OPENSSL_cleanse(input.data(), size_t(input.size()));
    return QByteArray(reinterpret_cast<const char*>(digest), int(length));
}

QSet<QByteArray>& verified() {
    static QSet<QByteArray> set;
    return set;
}

} // namespace

void protect(sqlite3* db, const QString& password) {
    QByteArray salt(kSaltBytes, Qt::Uninitialized);
    if (RAND_bytes(reinterpret_cast<unsigned char*>(salt.data()), kSaltBytes) != 1)
        throw Error(QStringLiteral("No random numbers for the password gate"));
    const QByteArray pw = password.toUtf8();
    const QByteArray hash = derive(pw, salt, kIterations);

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
