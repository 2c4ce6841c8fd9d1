#include "keyhelper/secret_service_store.h"

#include "platform/paths.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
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
    SecretService* service =
        secret_service_get_sync(SECRET_SERVICE_OPEN_SESSION, nullptr, error.out());
    if (!service)
        return platform::Err{Statuses::notAvailable}; // no bus, no service, or no session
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

struct ItemList {
    GList* items = nullptr;
    ~ItemList() { g_list_free_full(items, g_object_unref); }
};

// Items of every collection, locked ones included, with the secrets of unlocked ones.
platform::Result<std::unique_ptr<ItemList>, Status>
search(SecretService* service, const Attributes& attributes, bool loadSecrets) {
    ErrorHolder error;
    auto flags = static_cast<SecretSearchFlags>(SECRET_SEARCH_ALL |
                                                (loadSecrets ? SECRET_SEARCH_LOAD_SECRETS : 0));
    auto list = std::make_unique<ItemList>();
    list->items =
        secret_service_search_sync(service, nullptr, attributes.table, flags, nullptr, error.out());
    if (error.error)
        return platform::Err{statusOf(error.error)};
    return list;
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

// True when some collection is locked: a search cannot see into it, so an item may hide there.
bool anyCollectionLocked(SecretService* service) {
    ErrorHolder error;
    if (!secret_service_load_collections_sync(service, nullptr, error.out()))
        return true;
    GList* collections = secret_service_get_collections(service);
    bool locked = false;
    for (GList* node = collections; node; node = node->next)
        locked = locked || secret_collection_get_locked(static_cast<SecretCollection*>(node->data));
    g_list_free_full(collections, g_object_unref);
    return locked;
}

bool isOwnDirectory(const std::string& path) {
    struct stat info;
    return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode) && info.st_uid == getuid();
}

} // namespace

SecretServiceStore::SecretServiceStore() : SecretServiceStore(lockFilePath()) {}

SecretServiceStore::SecretServiceStore(std::string lockFile) : lockFile_(std::move(lockFile)) {
    silenceLibraryMessages();
}

std::string SecretServiceStore::lockFilePath() {
    constexpr std::string_view name = "tavlin-keyhelper.lock";
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (runtime && runtime[0] == '/')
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
    Attributes attributes(service, account);
    auto found = search(connection.value().get(), attributes, true);
    if (!found)
        return platform::Err{found.error()};
    GList* items = found.value()->items;
    if (!items) {
        if (anyCollectionLocked(connection.value().get()))
            return platform::Err{Statuses::interactionNotAllowed};
        return platform::Err{Statuses::itemNotFound};
    }
    bool anyUnlocked = false;
    for (GList* node = items; node; node = node->next) {
        auto* item = static_cast<SecretItem*>(node->data);
        if (secret_item_get_locked(item))
            continue;
        anyUnlocked = true;
        SecretValue* value = secret_item_get_secret(item);
        if (!value)
            continue;
        gsize length = 0;
        const gchar* bytes = secret_value_get(value, &length);
        std::string data(bytes ? bytes : "", bytes ? length : 0);
        secret_value_unref(value);
        return data;
    }
    // Found, but every match sits in a locked collection, or gave no secret.
    return platform::Err{anyUnlocked ? Statuses::success : Statuses::interactionNotAllowed};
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
    auto existing = search(secretService, attributes, false);
    if (!existing)
        return existing.error();
    if (existing.value()->items)
        return Statuses::duplicateItem;
    // An item in a locked collection may not show in a search; adding now could make a
    // second key beside it.
    if (anyCollectionLocked(secretService))
        return Statuses::interactionNotAllowed;

    ErrorHolder error;
    Ref<SecretCollection> collection(secret_collection_for_alias_sync(
        secretService, SECRET_COLLECTION_DEFAULT, SECRET_COLLECTION_NONE, nullptr, error.out()));
    if (error.error)
        return statusOf(error.error);
    if (!collection)
        return Statuses::noDefaultKeychain;
    if (secret_collection_get_locked(collection.get()))
        return Statuses::interactionNotAllowed;

    std::string labelText(label);
    SecretValue* value =
        secret_value_new(data.data(), static_cast<gssize>(data.size()), "text/plain");
    Ref<SecretItem> item(secret_item_create_sync(collection.get(), nullptr, attributes.table,
                                                 labelText.c_str(), value, SECRET_ITEM_CREATE_NONE,
                                                 nullptr, error.out()));
    secret_value_unref(value);
    if (!item)
        return error.error ? statusOf(error.error) : Statuses::internalComponent;
    return Statuses::success;
}

bool SecretServiceStore::loginKeychainExists() {
    auto connection = connectService();
    if (!connection)
        return false;
    ErrorHolder error;
    Ref<SecretCollection> collection(
        secret_collection_for_alias_sync(connection.value().get(), SECRET_COLLECTION_DEFAULT,
                                         SECRET_COLLECTION_NONE, nullptr, error.out()));
    return collection != nullptr;
}

} // namespace KeyHelper
