#include "keyhelper/secret_service_store.h"

#include "platform/paths.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#define SECRET_API_SUBJECT_TO_CHANGE
#include <libsecret/secret.h>
#include <memory>
#include <mutex>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace KeyHelper {
namespace {

// GLib and libsecret report some troubles on standard error by themselves; this program
// speaks only through its return values, so their messages go nowhere.
GLogWriterOutput discardLog(GLogLevelFlags, const GLogField*, gsize, gpointer) {
    return G_LOG_WRITER_HANDLED;
}

void silenceLibraryMessages() {
    static std::once_flag once;
    std::call_once(once, [] { g_log_set_writer_func(discardLog, nullptr, nullptr); });
}

template <typename T> struct Unref {
    void operator()(T* object) const {
        if (object)
            g_object_unref(object);
    }
};
template <typename T> using Ref = std::unique_ptr<T, Unref<T>>;

struct ErrorHolder {
    GError* error = nullptr;
    ~ErrorHolder() { g_clear_error(&error); }
    GError** out() { return &error; }
};

Status statusOf(const GError* error) {
    if (!error)
        return Statuses::internalComponent;
    if (error->domain == SECRET_ERROR && error->code == SECRET_ERROR_IS_LOCKED)
        return Statuses::interactionNotAllowed;
    if (error->domain == G_DBUS_ERROR &&
        (error->code == G_DBUS_ERROR_SERVICE_UNKNOWN ||
         error->code == G_DBUS_ERROR_NAME_HAS_NO_OWNER || error->code == G_DBUS_ERROR_NO_SERVER ||
         error->code == G_DBUS_ERROR_DISCONNECTED ||
         error->code == G_DBUS_ERROR_SPAWN_EXEC_FAILED ||
         error->code == G_DBUS_ERROR_SPAWN_CHILD_EXITED ||
         error->code == G_DBUS_ERROR_SPAWN_FAILED || error->code == G_DBUS_ERROR_FILE_NOT_FOUND))
        return Statuses::notAvailable;
    if (error->domain == G_IO_ERROR &&
        (error->code == G_IO_ERROR_CONNECTION_REFUSED || error->code == G_IO_ERROR_CLOSED ||
         error->code == G_IO_ERROR_BROKEN_PIPE))
        return Statuses::notAvailable;
    return Statuses::internalComponent;
}

// The shared connection to the service, or the status that says why there is none.
platform::Result<Ref<SecretService>, Status> connectService() {
    silenceLibraryMessages();
    ErrorHolder error;
    SecretService* service = secret_service_get_sync(SECRET_SERVICE_NONE, nullptr, error.out());
    if (!service)
        return platform::Err{Statuses::notAvailable}; // no bus, or no service on it
    return Ref<SecretService>(service);
}

struct Attributes {
    std::string service;
    std::string account;
    GHashTable* table;

    Attributes(std::string_view s, std::string_view a)
        : service(s), account(a), table(g_hash_table_new(g_str_hash, g_str_equal)) {
        g_hash_table_insert(table, const_cast<char*>("service"), service.data());
        g_hash_table_insert(table, const_cast<char*>("account"), account.data());
    }
    ~Attributes() { g_hash_table_unref(table); }
    Attributes(const Attributes&) = delete;
    Attributes& operator=(const Attributes&) = delete;
};

using Found = SecretServiceStore::Found;

std::vector<std::string> pathList(gchar** paths) {
    std::vector<std::string> list;
    for (gchar** path = paths; path && *path; ++path)
        list.emplace_back(*path);
    g_strfreev(paths);
    return list;
}

// The object paths of the matching items of every collection, unlocked and locked apart.
// Only paths cross the bus, no item objects are built.
Status search(SecretService* service, const Attributes& attributes, Found& found) {
    ErrorHolder error;
    gchar** unlocked = nullptr;
    gchar** locked = nullptr;
    gboolean ok = secret_service_search_for_dbus_paths_sync(
        service, nullptr, attributes.table, nullptr, &unlocked, &locked, error.out());
    found.unlocked = pathList(unlocked);
    found.locked = pathList(locked);
    return ok ? Statuses::success : statusOf(error.error);
}

// The same search, sent now and answered later by `wait`.
class PendingSearch {
public:
    PendingSearch(SecretService* service, std::string_view s, std::string_view a)
        : attributes_(s, a) {
        secret_service_search_for_dbus_paths(service, nullptr, attributes_.table, nullptr, done,
                                             this);
    }
    PendingSearch(const PendingSearch&) = delete;
    PendingSearch& operator=(const PendingSearch&) = delete;
    ~PendingSearch() { wait(); }

    Status wait() {
        while (!finished_)
            g_main_context_iteration(nullptr, TRUE);
        return status_;
    }
    Found& found() { return found_; }

private:
    static void done(GObject* source, GAsyncResult* result, gpointer data) {
        auto* self = static_cast<PendingSearch*>(data);
        ErrorHolder error;
        gchar** unlocked = nullptr;
        gchar** locked = nullptr;
        gboolean ok = secret_service_search_for_dbus_paths_finish(SECRET_SERVICE(source), result,
                                                                  &unlocked, &locked, error.out());
        self->found_.unlocked = pathList(unlocked);
        self->found_.locked = pathList(locked);
        self->status_ = ok ? Statuses::success : statusOf(error.error);
        self->finished_ = true;
    }

    Attributes attributes_;
    Found found_;
    Status status_ = Statuses::internalComponent;
    bool finished_ = false;
};

// One property of an object of the service, asked for directly.
GVariant* property(SecretService* service, const char* path, const char* interface,
                   const char* name, GError** error) {
    auto* proxy = G_DBUS_PROXY(service);
    GVariant* reply = g_dbus_connection_call_sync(
        g_dbus_proxy_get_connection(proxy), g_dbus_proxy_get_name(proxy), path,
        "org.freedesktop.DBus.Properties", "Get", g_variant_new("(ss)", interface, name),
        G_VARIANT_TYPE("(v)"), G_DBUS_CALL_FLAGS_NO_AUTO_START, -1, nullptr, error);
    if (!reply)
        return nullptr;
    GVariant* value = nullptr;
    g_variant_get(reply, "(v)", &value);
    g_variant_unref(reply);
    return value;
}

// True when the collection is locked, or when that cannot be told.
bool collectionLocked(SecretService* service, const char* path) {
    ErrorHolder error;
    GVariant* locked =
        property(service, path, "org.freedesktop.Secret.Collection", "Locked", error.out());
    if (!locked)
        return true;
    bool result =
        !g_variant_is_of_type(locked, G_VARIANT_TYPE_BOOLEAN) || g_variant_get_boolean(locked);
    g_variant_unref(locked);
    return result;
}

// True when some collection is locked: a search cannot see into it, so an item may hide there.
bool anyCollectionLocked(SecretService* service) {
    ErrorHolder error;
    GVariant* collections = property(service, "/org/freedesktop/secrets",
                                     "org.freedesktop.Secret.Service", "Collections", error.out());
    if (!collections)
        return true;
    bool locked = !g_variant_is_of_type(collections, G_VARIANT_TYPE_OBJECT_PATH_ARRAY);
    if (!locked) {
        GVariantIter iterator;
        g_variant_iter_init(&iterator, collections);
        const gchar* path = nullptr;
        while (!locked && g_variant_iter_next(&iterator, "&o", &path))
            locked = collectionLocked(service, path);
    }
    g_variant_unref(collections);
    return locked;
}

// The object path of the default collection; empty when there is none. Asked of the service
// object directly, in one round trip.
platform::Result<std::string, Status> defaultCollection(SecretService* service) {
    ErrorHolder error;
    GVariant* reply = g_dbus_proxy_call_sync(
        G_DBUS_PROXY(service), "ReadAlias", g_variant_new("(s)", SECRET_COLLECTION_DEFAULT),
        G_DBUS_CALL_FLAGS_NO_AUTO_START, -1, nullptr, error.out());
    if (!reply)
        return platform::Err{statusOf(error.error)};
    std::string path;
    if (g_variant_is_of_type(reply, G_VARIANT_TYPE("(o)"))) {
        const gchar* text = nullptr;
        g_variant_get(reply, "(&o)", &text);
        if (text && std::string_view(text) != "/")
            path = text;
    }
    g_variant_unref(reply);
    return path;
}

// An exclusive flock held for the object's life.
class FileLock {
public:
    explicit FileLock(const std::string& path) {
        fd_ = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
        if (fd_ < 0)
            return;
        while (flock(fd_, LOCK_EX) != 0) {
            if (errno != EINTR) {
                close(fd_);
                fd_ = -1;
                return;
            }
        }
    }
    ~FileLock() {
        if (fd_ >= 0)
            close(fd_);
    }
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;
    bool held() const { return fd_ >= 0; }

private:
    int fd_ = -1;
};

bool isOwnDirectory(const std::string& path) {
    struct stat info;
    return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode) && info.st_uid == getuid();
}

} // namespace

SecretServiceStore::SecretServiceStore() : SecretServiceStore(lockFilePath()) {}

SecretServiceStore::SecretServiceStore(std::string lockFile) : lockFile_(std::move(lockFile)) {
    silenceLibraryMessages();
}

SecretServiceStore::SecretServiceStore(std::string lockFile, ItemName expected)
    : lockFile_(std::move(lockFile)), expected_(std::move(expected)) {
    silenceLibraryMessages();
}

std::string SecretServiceStore::lockFilePath() {
    constexpr std::string_view name = "tavlin-keyhelper.lock";
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (runtime && runtime[0] == '/' && platform::isDirectory(runtime))
        return platform::appendingComponent(runtime, name);
    std::string userRuntime = "/run/user/" + std::to_string(getuid());
    if (isOwnDirectory(userRuntime))
        return platform::appendingComponent(userRuntime, name);
    std::string cache;
    if (const char* xdgCache = std::getenv("XDG_CACHE_HOME"); xdgCache && xdgCache[0] == '/')
        cache = xdgCache;
    else
        cache = platform::appendingComponent(platform::homeDirectory(), ".cache");
    mkdir(cache.c_str(), 0700);
    return platform::appendingComponent(cache, name);
}

platform::Result<std::string, Status> SecretServiceStore::find(std::string_view service,
                                                               std::string_view account) {
    auto connection = connectService();
    if (!connection)
        return platform::Err{connection.error()};
    SecretService* secretService = connection.value().get();
    Found found;
    ItemName name{std::string(service), std::string(account)};
    if (searched_ && searched_->name == name) {
        Searched searched = std::move(*searched_);
        searched_.reset();
        if (searched.status != Statuses::success)
            return platform::Err{searched.status};
        found = std::move(searched.found);
    } else {
        Attributes attributes(service, account);
        if (Status status = search(secretService, attributes, found); status != Statuses::success)
            return platform::Err{status};
    }
    if (found.unlocked.empty()) {
        // Found only behind a lock, or perhaps hidden behind one.
        if (!found.locked.empty() || anyCollectionLocked(secretService))
            return platform::Err{Statuses::interactionNotAllowed};
        return platform::Err{Statuses::itemNotFound};
    }
    ErrorHolder error;
    SecretValue* value = secret_service_get_secret_for_dbus_path_sync(
        secretService, found.unlocked.front().c_str(), nullptr, error.out());
    if (!value)
        return platform::Err{error.error ? statusOf(error.error) : Statuses::success};
    gsize length = 0;
    const gchar* bytes = secret_value_get(value, &length);
    std::string data(bytes ? bytes : "", bytes ? length : 0);
    secret_value_unref(value);
    return data;
}

Status SecretServiceStore::add(std::string_view service, std::string_view account,
                               std::string_view label, std::string_view data) {
    FileLock lock(lockFile_);
    if (!lock.held())
        return Statuses::ioError;
    auto connection = connectService();
    if (!connection)
        return connection.error();
    SecretService* secretService = connection.value().get();
    Attributes attributes(service, account);
    Found existing;
    if (Status status = search(secretService, attributes, existing); status != Statuses::success)
        return status;
    if (!existing.unlocked.empty() || !existing.locked.empty())
        return Statuses::duplicateItem;
    // An item in a locked collection may not show in a search; adding now could make a
    // second key beside it.
    if (anyCollectionLocked(secretService))
        return Statuses::interactionNotAllowed;
    auto collection = defaultCollection(secretService);
    if (!collection)
        return collection.error();
    if (collection.value().empty())
        return Statuses::noDefaultKeychain;

    GVariantBuilder builder;
    g_variant_builder_init(&builder, G_VARIANT_TYPE("a{ss}"));
    g_variant_builder_add(&builder, "{ss}", "service", attributes.service.c_str());
    g_variant_builder_add(&builder, "{ss}", "account", attributes.account.c_str());
    std::string labelText(label);
    GHashTable* properties = g_hash_table_new_full(
        g_str_hash, g_str_equal, nullptr, reinterpret_cast<GDestroyNotify>(g_variant_unref));
    g_hash_table_insert(properties, const_cast<char*>("org.freedesktop.Secret.Item.Label"),
                        g_variant_ref_sink(g_variant_new_string(labelText.c_str())));
    g_hash_table_insert(properties, const_cast<char*>("org.freedesktop.Secret.Item.Attributes"),
                        g_variant_ref_sink(g_variant_builder_end(&builder)));
    SecretValue* value =
        secret_value_new(data.data(), static_cast<gssize>(data.size()), "text/plain");
    ErrorHolder error;
    gchar* item = secret_service_create_item_dbus_path_sync(
        secretService, collection.value().c_str(), properties, value, SECRET_ITEM_CREATE_NONE,
        nullptr, error.out());
    secret_value_unref(value);
    g_hash_table_unref(properties);
    if (!item)
        return error.error ? statusOf(error.error) : Statuses::internalComponent;
    g_free(item);
    return Statuses::success;
}

bool SecretServiceStore::loginKeychainExists() {
    auto connection = connectService();
    if (!connection)
        return false;
    SecretService* secretService = connection.value().get();
    std::optional<PendingSearch> pending;
    if (expected_) {
        searched_.reset();
        pending.emplace(secretService, expected_->service, expected_->account);
    }
    auto collection = defaultCollection(secretService);
    if (pending) {
        Status status = pending->wait();
        searched_ = Searched{*expected_, status, std::move(pending->found())};
    }
    return collection && !collection.value().empty();
}

} // namespace KeyHelper
