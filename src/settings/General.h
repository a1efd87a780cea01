#pragma once

#include "core/UserMessages.h"
#include "settings/RegistryHive.h"
#include "settings/StoredValues.h"

#include <QString>

// The settings store. Every setting that outlives a run is a named value directly under the local-machine root,
// read and written through these routines with the key path "HKEY_LOCAL_MACHINE". A read that finds nothing gives
// the text "Error", which every caller takes as "nothing stored" and answers with its default. Nothing is cached:
// each call opens the key, makes one query or one set, and closes it again.
//
// The routines share their working state (the root handle of the last split, the open key, the last status, the
// read buffers) as members, and are not re-entrant.
class General
{
public:
    explicit General(UserMessages &messages, QString hivePath = General::defaultHivePath());

    // The file named by VELLORO_SETTINGS, else velloro/settings.reg under $XDG_CONFIG_HOME (~/.config when unset;
    // the home folder from the password database when HOME is unset). Says so in the log when that place cannot
    // be written; empty when no home folder is known, and then nothing is stored.
    static QString defaultHivePath();

    // Turns a key path "ROOT" or "ROOT\SUB\...\KEY" into its root handle, leaving the sub-key path (empty for the
    // root itself) in `keyPath`. A path that does not start with "HKEY_" or that ends with a backslash shows
    // "Incorrect Format:" with the path, gives root 0 and leaves the path alone; an unknown root name gives 0.
    void SplitKeyPath(QString &keyPath, qint32 &rootKey);

    // The handle of a root-key name in table order, exactly and case-sensitively; 0 for any other text.
    static qint32 RootKeyFromName(const QString &name);

    // The stored text with leading blanks trimmed (trailing ones stay), "Error" when the key cannot be opened or
    // the value cannot be read, or an empty text when the key path names no root. A text of more than 254
    // characters cannot be read, except for the program's own values that the stored-value table marks as paths,
    // which read back whole whatever their length.
    QString ReadSettingText(QString keyPath, const QString &valueName);

    // The stored value's data of at most 4 bytes as a signed number in decimal, whatever its kind; "Error" when it
    // cannot be read; an empty text when the key path names no root.
    QString ReadSettingNumber(QString keyPath, const QString &valueName);

    // Stores a text value. Failures are silent: the value keeps its former content.
    void WriteSettingText(QString keyPath, const QString &valueName, const QString &text);

    // Stores a 32-bit number value. Failures are silent: the value keeps its former content.
    void WriteSettingNumber(QString keyPath, const QString &valueName, qint32 number);

    // The program's own values, by their entry in the stored-value table, under the local-machine root.
    QString read(const stored::TextValue &value);
    QString read(const stored::NumberValue &value);
    void write(const stored::TextValue &value, const QString &text);
    void write(const stored::NumberValue &value, qint32 number);

    // The message text for a store status code.
    static QString StoreErrorText(qint32 status);

    // When on, every failed open, query or set shows StoreErrorText of its status. Off in the program.
    bool ShowStoreErrors = false;

private:
    void ShowStoreError(bool writing, const QString &valueName);

    UserMessages &messages_;
    RegistryHive hive_;

    qint32 rootKey_ = 0;
    qint32 keyHandle_ = 0;
    qint32 status_ = 0;
    qint32 numberBuffer_ = 0;
    QString textBuffer_;
    qint32 bufferSize_ = 0;
    qint32 valueType_ = 0;
};
