#pragma once

#include <QString>

namespace pk {

// Where the settings file is and the key of its enciphered values.
struct CuliConfig {
    QString path; // the executable's folder + application name + ".culi"
    QString key;  // ten ASCII letters; the default is a build option
};

// The process-wide setting, computed from the running executable on first use.
const CuliConfig &culiConfig();
CuliConfig setCuliConfig(const CuliConfig &config);

class ScopedCuliConfig {
public:
    explicit ScopedCuliConfig(const CuliConfig &config) : m_previous(setCuliConfig(config)) {}
    ~ScopedCuliConfig() { setCuliConfig(m_previous); }
    ScopedCuliConfig(const ScopedCuliConfig &) = delete;
    ScopedCuliConfig &operator=(const ScopedCuliConfig &) = delete;

private:
    CuliConfig m_previous;
};

// The remembered sign-in values.
struct TLocalInfoRemember {
    bool RememberUserCode = false;
    QString RememberedUserCode;
    bool RememberPassword = false;
    QString RememberedPassword;
};

// The text in code page 936, its byte count as 4 little-endian bytes, then
// AES-128 ECB blocks of the text with the last one zero-filled; all as
// upper-case hexadecimal.
QString EncryptString(const QString &text, const QString &key);
// Ends the text at the first CR LF, or else at the first zero byte. Raises
// a Fault ("DecryptString") for text that is not hexadecimal, shorter than
// the length, or whose cipher part is not whole blocks.
QString DecryptString(const QString &hex, const QString &key);

// Each routine reads or writes the file on its own; a failure returns false
// and, when asked, shows the routine's message.
bool CheckCuliFile();
bool LoadCuliBrand(QString &brand, bool showErrors);
bool LoadCuliRemember(TLocalInfoRemember &remember, bool showErrors);
bool SaveCuliRemember(bool showErrors, bool rememberUserCode, bool rememberPassword, const QString &password,
                      const QString &userCode);

} // namespace pk
