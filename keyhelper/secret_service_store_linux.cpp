#include "keyhelper/secret_service_store.h"

#include "platform/paths.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <fcntl.h>
#define SECRET_API_SUBJECT_TO_CHANGE
#include <libsecret/secret.h>
#include <memory>
#include <mutex>
#include <sys/file.h>
#include <sys/stat.h>
#include <thread>
#include <tuple>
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
        if (object) {
            g_object_unref(object);
        }
    }
};
template <typename T> using Ref = std::unique_ptr<T, Unref<T>>;

struct ErrorHolder {
    GError* error = nullptr;
    ~ErrorHolder() { g_clear_error(&error); }
    GError** out() { return &error; }
};

Status statusOf(const GError* error) {
    if (!error) {
        return Statuses::internalComponent;
    }
    if (error->domain == SECRET_ERROR && error->code == SECRET_ERROR_IS_LOCKED) {
        return Statuses::interactionNotAllowed;
    }
    if (error->domain == G_DBUS_ERROR &&
        (error->code == G_DBUS_ERROR_SERVICE_UNKNOWN ||
         error->code == G_DBUS_ERROR_NAME_HAS_NO_OWNER || error->code == G_DBUS_ERROR_NO_SERVER ||
         error->code == G_DBUS_ERROR_DISCONNECTED ||
         error->code == G_DBUS_ERROR_SPAWN_EXEC_FAILED ||
         error->code == G_DBUS_ERROR_SPAWN_CHILD_EXITED ||
         error->code == G_DBUS_ERROR_SPAWN_FAILED || error->code == G_DBUS_ERROR_FILE_NOT_FOUND)) {
        return Statuses::notAvailable;
    }
    if (error->domain == G_IO_ERROR &&
        (error->code == G_IO_ERROR_CONNECTION_REFUSED || error->code == G_IO_ERROR_CLOSED ||
         error->code == G_IO_ERROR_BROKEN_PIPE)) {
        return Statuses::notAvailable;
    }
    return Statuses::internalComponent;
}

// The shared connection to the service, or the status that says why there is none.
platform::Result<Ref<SecretService>, Status> connectService() {
    silenceLibraryMessages();
    ErrorHolder error;
    SecretService* service = secret_service_get_sync(SECRET_SERVICE_NONE, nullptr, error.out());
    if (!service) {
        return platform::Err{Statuses::notAvailable}; // no bus, or no service on it
    }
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
    for (gchar** path = paths; path && *path; ++path) {
        list.emplace_back(*path);
    }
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
        while (!finished_) {
            g_main_context_iteration(nullptr, TRUE);
        }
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
    if (!reply) {
        return nullptr;
    }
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
    if (!locked) {
        return true;
    }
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
    if (!collections) {
        return true;
    }
    bool locked = !g_variant_is_of_type(collections, G_VARIANT_TYPE_OBJECT_PATH_ARRAY);
    if (!locked) {
        GVariantIter iterator;
        g_variant_iter_init(&iterator, collections);
        const gchar* path = nullptr;
        while (!locked && g_variant_iter_next(&iterator, "&o", &path)) {
            locked = collectionLocked(service, path);
        }
    }
    g_variant_unref(collections);
    return locked;
}

// When the service made an item, in whole seconds; nothing when that cannot be read.
std::optional<guint64> createdAt(SecretService* service, const std::string& path) {
    ErrorHolder error;
    GVariant* created =
        property(service, path.c_str(), "org.freedesktop.Secret.Item", "Created", error.out());
    if (!created) {
        return std::nullopt;
    }
    std::optional<guint64> seconds;
    if (g_variant_is_of_type(created, G_VARIANT_TYPE_UINT64)) {
        seconds = g_variant_get_uint64(created);
    }
    g_variant_unref(created);
    return seconds;
}

// The item every adder keeps when there are several: the earliest made, and of those made in
// the same second the first object path in byte order. Nothing when a creation time cannot be
// read, since then not every adder could be sure to choose alike.
std::optional<std::string> earliestItem(SecretService* service,
                                        const std::vector<std::string>& paths) {
    std::optional<std::pair<guint64, std::string>> best;
    for (const std::string& path : paths) {
        std::optional<guint64> created = createdAt(service, path);
        if (!created) {
            return std::nullopt;
        }
        std::pair<guint64, std::string> candidate{*created, path};
        if (!best || candidate < *best) {
            best = std::move(candidate);
        }
    }
    if (!best) {
        return std::nullopt;
    }
    return best->second;
}

// Waits until the wall clock has left the second in which an item was made (with a margin
// for the service finishing the item). Every item made from then on carries a later creation
// time, so it can never come before this one: an adder that then finds its own item earliest
// stays earliest.
void waitPastSecond(guint64 created) {
    using namespace std::chrono;
    const auto past = system_clock::time_point(seconds(created + 1)) + milliseconds(50);
    while (system_clock::now() < past) {
        std::this_thread::sleep_until(past);
    }
}

bool deleteItem(SecretService* service, const std::string& path) {
    ErrorHolder error;
    return secret_service_delete_item_dbus_path_sync(service, path.c_str(), nullptr, error.out()) !=
           FALSE;
}

// After our add: another writer that did not share the lock may have searched and added at the same
// time. Once no later item can come before ours, look again and keep ours only when it
// is the earliest; otherwise take it back out, and the caller sees a duplicate.
Status keepEarliest(SecretService* secretService, const Attributes& attributes,
                    const std::string& ours) {
    std::optional<guint64> created = createdAt(secretService, ours);
    if (!created) {
        deleteItem(secretService, ours);
        return Statuses::internalComponent;
    }
    waitPastSecond(*created);
    // An item that another adder takes back out between the search and the reading of its
    // creation time cannot be read: look again, and it is gone.
    constexpr int rounds = 5;
    for (int round = 0; round < rounds; ++round) {
        Found after;
        if (Status status = search(secretService, attributes, after); status != Statuses::success) {
            deleteItem(secretService, ours);
            return status;
        }
        std::vector<std::string> all = std::move(after.unlocked);
        all.insert(all.end(), after.locked.begin(), after.locked.end());
        if (all.size() == 1 && all.front() == ours) {
            return Statuses::success;
        }
        std::optional<std::string> earliest = earliestItem(secretService, all);
        if (!earliest) {
            continue;
        }
        if (*earliest == ours) {
            return Statuses::success;
        }
        deleteItem(secretService, ours);
        return Statuses::duplicateItem;
    }
    // Undecided: ours goes, so that there are never two.
    deleteItem(secretService, ours);
    return Statuses::internalComponent;
}

// The object path of the default collection; empty when there is none. Asked of the service
// object directly, in one round trip.
platform::Result<std::string, Status> defaultCollection(SecretService* service) {
    ErrorHolder error;
    GVariant* reply = g_dbus_proxy_call_sync(
        G_DBUS_PROXY(service), "ReadAlias", g_variant_new("(s)", SECRET_COLLECTION_DEFAULT),
        G_DBUS_CALL_FLAGS_NO_AUTO_START, -1, nullptr, error.out());
    if (!reply) {
        return platform::Err{statusOf(error.error)};
    }
    std::string path;
    if (g_variant_is_of_type(reply, G_VARIANT_TYPE("(o)"))) {
        const gchar* text = nullptr;
        g_variant_get(reply, "(&o)", &text);
        if (text && std::string_view(text) != "/") {
            path = text;
        }
    }
    g_variant_unref(reply);
    return path;
}

// An exclusive flock held for the object's life, on a regular file of the user's that is not
// reached through a symbolic link.
class FileLock {
public:
    explicit FileLock(const std::string& path) {
        if (path.empty()) {
            return;
        }
        fd_ = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
        if (fd_ < 0) {
            return;
        }
        struct stat info;
        if (fstat(fd_, &info) != 0 || !S_ISREG(info.st_mode) || info.st_uid != geteuid()) {
            close(fd_);
            fd_ = -1;
            return;
        }
        while (flock(fd_, LOCK_EX) != 0) {
            if (errno != EINTR) {
                close(fd_);
                fd_ = -1;
                return;
            }
        }
    }
    ~FileLock() {
        if (fd_ >= 0) {
            close(fd_);
        }
    }
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;
    bool held() const { return fd_ >= 0; }

private:
    int fd_ = -1;
};

// A folder (itself not a symbolic link when `follow` is false) of this user's, or of root's
// when `rootToo`, that no other user may write to.
bool isPrivateFolder(const std::string& path, bool follow, bool rootToo) {
    struct stat info;
    if ((follow ? stat(path.c_str(), &info) : lstat(path.c_str(), &info)) != 0) {
        return false;
    }
    const bool owner = info.st_uid == geteuid() || (rootToo && info.st_uid == 0);
    return S_ISDIR(info.st_mode) && owner && (info.st_mode & (S_IWGRP | S_IWOTH)) == 0;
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
    return lockFilePath("/run/user/" + std::to_string(geteuid()), platform::passwordDatabaseHome());
}

std::string SecretServiceStore::lockFilePath(std::string_view userRuntime,
                                             std::string_view userHome) {
    constexpr std::string_view name = "tavlin-keyhelper.lock";
    const std::string runtime(userRuntime);
    if (!runtime.empty() && isPrivateFolder(runtime, false, false)) {
        return platform::appendingComponent(runtime, name);
    }
    const std::string home(userHome);
    if (home.empty() || home[0] != '/' || !isPrivateFolder(home, true, true)) {
        return {};
    }
    const std::string cache = platform::appendingComponent(home, ".cache");
    if (mkdir(cache.c_str(), 0700) == 0) {
        chmod(cache.c_str(), 0700);
    }
    if (!isPrivateFolder(cache, false, false)) {
        return {};
    }
    return platform::appendingComponent(cache, name);
}

platform::Result<std::string, Status> SecretServiceStore::find(std::string_view service,
                                                               std::string_view account) {
    auto connection = connectService();
    TAVLIN_RETURN_IF_ERROR(connection);
    SecretService* secretService = connection.value().get();
    Found found;
    ItemName name{std::string(service), std::string(account)};
    if (searched_ && searched_->name == name) {
        Searched searched = std::move(*searched_);
        searched_.reset();
        if (searched.status != Statuses::success) {
            return platform::Err{searched.status};
        }
        found = std::move(searched.found);
    } else {
        Attributes attributes(service, account);
        if (Status status = search(secretService, attributes, found); status != Statuses::success) {
            return platform::Err{status};
        }
    }
    if (found.unlocked.empty()) {
        // Found only behind a lock, or perhaps hidden behind one.
        if (!found.locked.empty() || anyCollectionLocked(secretService)) {
            return platform::Err{Statuses::interactionNotAllowed};
        }
        return platform::Err{Statuses::itemNotFound};
    }
    // Several items only while adders that did not share the lock settle which one stays:
    // the one they keep.
    std::string path = found.unlocked.front();
    if (found.unlocked.size() > 1) {
        path = earliestItem(secretService, found.unlocked).value_or(path);
    }
    ErrorHolder error;
    SecretValue* value = secret_service_get_secret_for_dbus_path_sync(secretService, path.c_str(),
                                                                      nullptr, error.out());
    if (!value) {
        return platform::Err{error.error ? statusOf(error.error) : Statuses::success};
    }
    gsize length = 0;
    const gchar* bytes = secret_value_get(value, &length);
    std::string data(bytes ? bytes : "", bytes ? length : 0);
    secret_value_unref(value);
    return data;
}

Status SecretServiceStore::add(std::string_view service, std::string_view account,
                               std::string_view label, std::string_view data) {
    FileLock lock(lockFile_);
    if (!lock.held()) {
        return Statuses::ioError;
    }
    auto connection = connectService();
    if (!connection) {
        return connection.error();
    }
    SecretService* secretService = connection.value().get();
    Attributes attributes(service, account);
    Found existing;
    if (Status status = search(secretService, attributes, existing); status != Statuses::success) {
        return status;
    }
    if (!existing.unlocked.empty()) {
        return Statuses::duplicateItem;
    }
    // An item there but behind a lock: the add would meet it, and the lock is what stops us.
    if (!existing.locked.empty()) {
        return Statuses::interactionNotAllowed;
    }
    // An item in a locked collection may not show in a search; adding now could make a
    // second key beside it.
    if (anyCollectionLocked(secretService)) {
        return Statuses::interactionNotAllowed;
    }
    auto collection = defaultCollection(secretService);
    if (!collection) {
        return collection.error();
    }
    if (collection.value().empty()) {
        return Statuses::noDefaultKeychain;
    }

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
    if (!item) {
        return error.error ? statusOf(error.error) : Statuses::internalComponent;
    }
    const std::string ours(item);
    g_free(item);
    return keepEarliest(secretService, attributes, ours);
}

bool SecretServiceStore::loginKeychainExists() {
    auto connection = connectService();
    if (!connection) {
        return false;
    }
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
