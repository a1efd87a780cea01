#include "app/RemoteControl.h"

#include "app/Mpris.h"
#include "app/SingleInstance.h"

#include <QDBusConnectionInterface>
#include <QDBusError>
#include <QDBusMessage>
#include <QDeadlineTimer>
#include <QThread>

namespace
{

// How often a copy that is still starting is asked again.
constexpr int RetryMs = 100;

// Errors of a copy whose media-player interface is not registered yet: it comes once the main window is up.
bool stillStarting(const QDBusMessage &answer)
{
    const QDBusError::ErrorType type = QDBusError(answer).type();
    return type == QDBusError::UnknownObject || type == QDBusError::UnknownInterface ||
           type == QDBusError::UnknownMethod;
}

} // namespace

QString SendControl(QDBusConnection bus, commandline::Control control, int waitMs)
{
    if (!bus.isConnected() || !bus.interface())
        return QStringLiteral("no session bus to reach the running Velloro: %1").arg(bus.lastError().message());
    // The copy is addressed by its own connection, so that the control goes to the copy that took the program's
    // name, whatever other players are on the bus.
    const auto owner = bus.interface()->serviceOwner(SingleInstance::ServiceName);
    if (!owner.isValid() || owner.value().isEmpty())
        return QStringLiteral("Velloro is not running");

    QDBusMessage call = QDBusMessage::createMethodCall(owner.value(), MprisService::ObjectPath,
                                                       QStringLiteral("org.mpris.MediaPlayer2.Player"),
                                                       QString::fromLatin1(commandline::OptionOf(control).method));
    const QDeadlineTimer deadline(waitMs);
    for (;;) {
        const QDBusMessage answer = bus.call(call, QDBus::Block, int(qMax<qint64>(deadline.remainingTime(), 1)));
        if (answer.type() == QDBusMessage::ReplyMessage)
            return {};
        if (QDBusError(answer).type() == QDBusError::ServiceUnknown)
            return QStringLiteral("Velloro is not running");
        if (!stillStarting(answer) || deadline.hasExpired())
            return QStringLiteral("the running Velloro did not take the control: %1").arg(answer.errorMessage());
        QThread::msleep(RetryMs);
    }
}
