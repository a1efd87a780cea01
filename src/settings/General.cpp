#include "settings/General.h"

#include "settings/RegistryStatus.h"
#include "settings/RootKeys.h"
#include "settings/SettingsLog.h"
#include "settings/SettingsPlace.h"

namespace
{

// The text buffer of a read: at most 254 characters and the terminating zero.
constexpr qint32 TextBufferSize = 255;
// Queries of a path that does not fit the buffer, each with a buffer of the size the one before asked for.
constexpr int WholeReadAttempts = 3;

// Removes blanks only, not other white space, at both ends.
QString trimBlanks(const QString &text)
{
    qsizetype first = 0;
    qsizetype last = text.size();
    while (first < last && text[first] == u' ')
        ++first;
    while (last > first && text[last - 1] == u' ')
        --last;
    return text.mid(first, last - first);
}

} // namespace

General::General(UserMessages &messages, QString hivePath) : messages_(messages), hive_(std::move(hivePath)) {}

QString General::defaultHivePath()
{
    const QString named = qEnvironmentVariable("VELLORO_SETTINGS");
    const QString file = named.isEmpty() ? settingsplace::DefaultFile() : named;
    if (!settingsplace::Writable(file))
        qCWarning(lcSettings) << "no settings place is writable: the settings of this run are not kept"
                              << (file.isEmpty() ? QStringLiteral("(no home folder)") : file);
    return file;
}

void General::SplitKeyPath(QString &keyPath, qint32 &rootKey)
{
    const qsizetype slash = keyPath.indexOf(u'\\') + 1;
    if (keyPath.left(5) != QLatin1String("HKEY_") || keyPath.right(1) == QLatin1String("\\")) {
        messages_.showOk(QStringLiteral("Incorrect Format:") + u'\n' + u'\n' + keyPath);
        rootKey = 0;
        return;
    }
    if (slash > 0) {
        rootKey = RootKeyFromName(keyPath.left(slash - 1));
        keyPath = keyPath.mid(slash);
    } else {
        rootKey = RootKeyFromName(keyPath);
        keyPath = QString();
    }
}

QString General::read(const stored::TextValue &value)
{
    return ReadSettingText(stored::KeyPath, value.name);
}

QString General::read(const stored::NumberValue &value)
{
    return ReadSettingNumber(stored::KeyPath, value.name);
}

void General::write(const stored::TextValue &value, const QString &text)
{
    WriteSettingText(stored::KeyPath, value.name, text);
}

void General::write(const stored::NumberValue &value, qint32 number)
{
    WriteSettingNumber(stored::KeyPath, value.name, number);
}

qint32 General::RootKeyFromName(const QString &name)
{
    return registry::rootKeyHandle(name);
}

QString General::ReadSettingText(QString keyPath, const QString &valueName)
{
    SplitKeyPath(keyPath, rootKey_);
    if (rootKey_ == 0)
        return QString();
    status_ = hive_.OpenKey(rootKey_, keyPath, 0, registry::access::Read, keyHandle_);
    if (status_ != registry::status::Success) {
        ShowStoreError(false, valueName);
        return QStringLiteral("Error");
    }
    textBuffer_ = QString(TextBufferSize, u' ');
    bufferSize_ = TextBufferSize;
    valueType_ = registry::kind::Text;
    status_ = hive_.QueryValue(keyHandle_, valueName, valueType_, textBuffer_, bufferSize_);
    // A path the program keeps is read whole: the query that finds it too long for the buffer tells the size it
    // needs, and a buffer of that size takes it. Another copy of the program may lengthen the value in between,
    // so the query is made again a few times.
    const bool whole = rootKey_ == registry::LocalMachine && keyPath.isEmpty() && stored::readsWhole(valueName);
    for (int attempt = 0; whole && status_ == registry::status::MoreData && attempt < WholeReadAttempts; ++attempt) {
        textBuffer_ = QString(bufferSize_, u' ');
        valueType_ = registry::kind::Text;
        status_ = hive_.QueryValue(keyHandle_, valueName, valueType_, textBuffer_, bufferSize_);
    }
    if (status_ != registry::status::Success) {
        ShowStoreError(false, valueName);
        hive_.CloseKey(keyHandle_);
        return QStringLiteral("Error");
    }
    hive_.CloseKey(keyHandle_);
    // The buffer holds the text, its terminating zero, then the blanks it was made of: trimming leaves the zero
    // last, and the blanks that ended the stored text stand before it.
    QString text = trimBlanks(textBuffer_);
    text.chop(1);
    return text;
}

QString General::ReadSettingNumber(QString keyPath, const QString &valueName)
{
    SplitKeyPath(keyPath, rootKey_);
    if (rootKey_ == 0)
        return QString();
    status_ = hive_.OpenKey(rootKey_, keyPath, 0, registry::access::Read, keyHandle_);
    if (status_ != registry::status::Success) {
        ShowStoreError(false, valueName);
        return QStringLiteral("Error");
    }
    bufferSize_ = sizeof numberBuffer_;
    valueType_ = registry::kind::Number;
    status_ = hive_.QueryValue(keyHandle_, valueName, valueType_, numberBuffer_, bufferSize_);
    if (status_ != registry::status::Success) {
        ShowStoreError(false, valueName);
        hive_.CloseKey(keyHandle_);
        return QStringLiteral("Error");
    }
    hive_.CloseKey(keyHandle_);
    return QString::number(numberBuffer_);
}

void General::WriteSettingText(QString keyPath, const QString &valueName, const QString &text)
{
    SplitKeyPath(keyPath, rootKey_);
    if (rootKey_ == 0)
        return;
    status_ = hive_.OpenKey(rootKey_, keyPath, 0, registry::access::Write, keyHandle_);
    if (status_ != registry::status::Success) {
        ShowStoreError(true, valueName);
        return;
    }
    status_ = hive_.SetValue(keyHandle_, valueName, registry::kind::Text, text, qint32(text.size()));
    if (status_ != registry::status::Success)
        ShowStoreError(true, valueName);
    hive_.CloseKey(keyHandle_);
}

void General::WriteSettingNumber(QString keyPath, const QString &valueName, qint32 number)
{
    SplitKeyPath(keyPath, rootKey_);
    if (rootKey_ == 0)
        return;
    status_ = hive_.OpenKey(rootKey_, keyPath, 0, registry::access::Write, keyHandle_);
    if (status_ != registry::status::Success) {
        ShowStoreError(true, valueName);
        return;
    }
    status_ = hive_.SetValue(keyHandle_, valueName, registry::kind::Number, number, sizeof number);
    if (status_ != registry::status::Success)
        ShowStoreError(true, valueName);
    hive_.CloseKey(keyHandle_);
}

QString General::StoreErrorText(qint32 status)
{
    switch (status) {
    case 2:
    case 1010:
        return QStringLiteral("Bad Key Name");
    case 4:
    case 1012:
        return QStringLiteral("Can't Read Key");
    case 5:
        return QStringLiteral("Access to this key is denied");
    case 8:
    case 14:
        return QStringLiteral("Out of memory");
    case 87:
        return QStringLiteral("Invalid Parameter");
    case 234:
        return QStringLiteral("There is more data than the buffer has been allocated to hold.");
    case 1009:
    case 1015:
        return QStringLiteral("The Registry Database is corrupt!");
    case 1011:
        return QStringLiteral("Can't Open Key");
    case 1013:
        return QStringLiteral("Can't Write Key");
    default:
        // The code follows with a blank standing in for the sign when it is not negative.
        return QStringLiteral("Undefined Error Code:  ") + (status < 0 ? QString() : QStringLiteral(" ")) +
               QString::number(status);
    }
}

void General::ShowStoreError(bool writing, const QString &valueName)
{
    // A value that is not stored is the ordinary first-run answer, not a fault of the store.
    if (writing || status_ != registry::status::NotFound)
        qCWarning(lcSettings).noquote() << (writing ? "cannot store" : "cannot read") << valueName << ":"
                                        << StoreErrorText(status_);
    if (ShowStoreErrors)
        messages_.showOk(StoreErrorText(status_));
}
