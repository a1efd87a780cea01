#include "app/SingleInstance.h"

#include "app/AppLog.h"
#include "playlist/OutsideFiles.h"

#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDir>
#include <QLoggingCategory>

namespace
{

// A copy that holds the name but has not answered in this time is taken as hung; the new start runs on.
constexpr int HandOverTimeoutMs = 10000;

} // namespace

SingleInstance::SingleInstance(QObject *parent) : QObject(parent), connection_(QString()) {}

SingleInstance::~SingleInstance()
{
    if (connection_.isConnected()) {
        connection_.unregisterObject(ObjectPath);
        connection_.unregisterService(ServiceName);
    }
}

SingleInstance::Outcome SingleInstance::claim(QDBusConnection connection, const QStringList &files)
{
    bus_ = connection;
    return settle(requestName(connection), files);
}

void SingleInstance::startClaim(std::function<QDBusConnection()> bus)
{
    request_ = std::async(std::launch::async, [bus = std::move(bus)] { return requestName(bus()); });
}

SingleInstance::Outcome SingleInstance::finishClaim(const QStringList &files)
{
    NameRequest request = request_.get();
    bus_ = request.connection;
    return settle(request, files);
}

// The bus gives the name to one start only, so two starts at the same moment cannot both be first.
SingleInstance::NameRequest SingleInstance::requestName(const QDBusConnection &connection)
{
    if (!connection.isConnected() || !connection.interface()) {
        return {connection, false};
    }
    const auto reply = connection.interface()->registerService(ServiceName, QDBusConnectionInterface::DontQueueService,
                                                               QDBusConnectionInterface::DontAllowReplacement);
    return {connection, reply.isValid() && reply.value() == QDBusConnectionInterface::ServiceRegistered};
}

SingleInstance::Outcome SingleInstance::settle(const NameRequest &request, const QStringList &files)
{
    QDBusConnection connection = request.connection;
    if (!connection.isConnected() || !connection.interface()) {
        return Outcome::Alone;
    }
    if (request.granted) {
        if (!connection.registerObject(ObjectPath, this, QDBusConnection::ExportScriptableSlots)) {
            qCWarning(lcApp) << "cannot register the hand-over object:" << connection.lastError().message();
        }
        connection_ = connection;
        return Outcome::First;
    }
    // As file URLs: the bus carries UTF-8 text, and a name that is not UTF-8 travels in its percent escapes.
    QStringList urls;
    for (const QString &file : files) {
        urls.append(outsidefiles::FileUrl(file));
    }
    QDBusMessage call = QDBusMessage::createMethodCall(ServiceName, ObjectPath, ServiceName, QStringLiteral("Open"));
    call << urls;
    const QDBusMessage answer = connection.call(call, QDBus::Block, HandOverTimeoutMs);
    if (answer.type() == QDBusMessage::ReplyMessage) {
        return Outcome::HandedOver;
    }
    qCWarning(lcApp) << "the running copy did not take the files:" << answer.errorMessage();
    return Outcome::Alone;
}

void SingleInstance::Open(const QStringList &files)
{
    if (!open_) {
        return;
    }
    QStringList paths;
    for (const QString &file : files) {
        const QString path = outsidefiles::LocalPath(file, QDir::currentPath());
        if (!path.isEmpty()) {
            paths.append(path);
        }
    }
    open_(paths);
}
