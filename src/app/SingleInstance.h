#pragma once

#include <QDBusConnection>
#include <QObject>
#include <QStringList>

#include <functional>
#include <future>
#include <optional>

// One running copy per session. The first start takes the program's name on the session bus; a later start
// hands its files to that copy (or, without files, asks it to come forward) and ends. Without a session bus
// every start runs on its own, as before.
class SingleInstance : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.velloro.Velloro")

public:
    static inline const QString ServiceName = QStringLiteral("org.velloro.Velloro");
    static inline const QString ObjectPath = QStringLiteral("/org/velloro/Velloro");

    enum class Outcome {
        First,      // this copy holds the name and takes later starts' files
        HandedOver, // another copy holds it and has taken the files: this start ends
        Alone       // no bus, or the copy that holds the name did not answer: this start runs on its own
    };

    explicit SingleInstance(QObject *parent = nullptr);
    ~SingleInstance() override;

    Outcome claim(QDBusConnection connection, const QStringList &files);
    // The same claim in two halves, so that the main window can be built while the bus answers: the connection
    // that `bus` makes and the request for the name go to a thread of their own, and finishClaim waits for them.
    void startClaim(std::function<QDBusConnection()> bus);
    Outcome finishClaim(const QStringList &files);
    // The connection the claim used (disconnected when there is no bus).
    QDBusConnection bus() const { return bus_ ? *bus_ : QDBusConnection(QString()); }
    // What the first copy does with the paths a later start hands over (empty: come forward).
    void serve(std::function<void(const QStringList &)> open) { open_ = std::move(open); }

public slots:
    // The files of a later start, as file URLs (as claim sends them) or absolute paths.
    Q_SCRIPTABLE void Open(const QStringList &files);

private:
    // The connection, and whether the bus gave this start the name.
    struct NameRequest {
        QDBusConnection connection;
        bool granted = false;
    };
    static NameRequest requestName(const QDBusConnection &connection);
    Outcome settle(const NameRequest &request, const QStringList &files);

    std::future<NameRequest> request_;
    std::optional<QDBusConnection> bus_;
    QDBusConnection connection_;
    std::function<void(const QStringList &)> open_;
};
