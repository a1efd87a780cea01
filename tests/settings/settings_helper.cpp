// A second running copy of the store for the tests: it reads or writes the hive named on its command line.
//
//   settings_helper <hive> read <name>              prints the text read
//   settings_helper <hive> write <name> <text>
//   settings_helper <hive> write-many <prefix> <n>  writes <prefix>0 ... texts and numbers by turns
//   settings_helper <hive> write-forever <prefix>   writes <prefix>0, <prefix>1, ... until killed
//
// Store errors are switched on and go to the standard error; the exit code counts them.

#include "core/UserMessages.h"
#include "settings/General.h"

#include <cstdio>

namespace
{

class StderrMessages : public UserMessages
{
public:
    void showOk(const QString &text) override
    {
        std::fprintf(stderr, "%s\n", qPrintable(text));
        ++count;
    }
    int count = 0;
};

const QString LM = QStringLiteral("HKEY_LOCAL_MACHINE");

} // namespace

int main(int argc, char *argv[])
{
    if (argc < 4)
        return 100;
    StderrMessages messages;
    General store(messages, QString::fromLocal8Bit(argv[1]));
    store.ShowStoreErrors = true;
    const QByteArray command = argv[2];
    const QString name = QString::fromUtf8(argv[3]);

    if (command == "read") {
        std::fputs(store.ReadSettingText(LM, name).toUtf8().constData(), stdout);
    } else if (command == "write" && argc == 5) {
        store.WriteSettingText(LM, name, QString::fromUtf8(argv[4]));
    } else if (command == "write-many" && argc == 5) {
        const int count = QByteArray(argv[4]).toInt();
        for (int i = 0; i < count; ++i) {
            if (i % 2 == 0)
                store.WriteSettingText(LM, name + QString::number(i),
                                       name + QStringLiteral(" text ") + QString::number(i));
            else
                store.WriteSettingNumber(LM, name + QString::number(i), i * 1000);
        }
    } else if (command == "write-forever") {
        for (int i = 0;; ++i)
            store.WriteSettingText(LM, name + QString::number(i), QString(200, QChar(u'a' + i % 26)));
    } else {
        return 100;
    }
    return messages.count;
}
