// libcurl is opened the first time the program makes a transfer, not when it starts: the library
// brings some thirty others (TLS, Kerberos, LDAP, ...) whose loading and set-up would lengthen
// every start and keep their memory in a program that may never check for updates. The functions
// below stand in for libcurl's own functions of the same names, which the program calls: each
// passes the call on to the library. Where the library cannot be opened they fail the way libcurl
// does when it cannot make a handle, and the transfers report a failure.
#include "platform/debug_log.h"

#include <curl/curl.h>

#include <cstdarg>
#include <dlfcn.h>
#include <mutex>

namespace {

constexpr const char* kLibraryName = "libcurl.so.4";

struct CurlLibrary {
    CURLcode (*globalInit)(long) = nullptr;
    CURL* (*easyInit)() = nullptr;
    CURLcode (*easySetopt)(CURL*, CURLoption, ...) = nullptr;
    CURLcode (*easyGetinfo)(CURL*, CURLINFO, ...) = nullptr;
    void (*easyCleanup)(CURL*) = nullptr;
    CURLM* (*multiInit)() = nullptr;
    CURLMcode (*multiAddHandle)(CURLM*, CURL*) = nullptr;
    CURLMcode (*multiRemoveHandle)(CURLM*, CURL*) = nullptr;
    CURLMcode (*multiPerform)(CURLM*, int*) = nullptr;
    CURLMcode (*multiPoll)(CURLM*, curl_waitfd[], unsigned int, int, int*) = nullptr;
    CURLMsg* (*multiInfoRead)(CURLM*, int*) = nullptr;
    CURLMcode (*multiCleanup)(CURLM*) = nullptr;
    curl_slist* (*slistAppend)(curl_slist*, const char*) = nullptr;
    void (*slistFreeAll)(curl_slist*) = nullptr;
};

template <class Function>
bool bind(void* library, const char* name, Function& function)
{
    function = reinterpret_cast<Function>(::dlsym(library, name));
    return function != nullptr;
}

// The library, opened on first use by whichever thread comes first; null when it cannot be opened
// or lacks a function.
const CurlLibrary* curlLibrary()
{
    static std::once_flag once;
    static CurlLibrary library;
    static bool available = false;
    std::call_once(once, [] {
        void* handle = ::dlopen(kLibraryName, RTLD_NOW | RTLD_LOCAL);
        if (handle == nullptr) {
            norvane::debugLogf("%s cannot be opened: %s", kLibraryName, ::dlerror());
            return;
        }
        CurlLibrary& l = library;
        available = bind(handle, "curl_global_init", l.globalInit) && bind(handle, "curl_easy_init", l.easyInit) &&
                    bind(handle, "curl_easy_setopt", l.easySetopt) && bind(handle, "curl_easy_getinfo", l.easyGetinfo) &&
                    bind(handle, "curl_easy_cleanup", l.easyCleanup) && bind(handle, "curl_multi_init", l.multiInit) &&
                    bind(handle, "curl_multi_add_handle", l.multiAddHandle) &&
                    bind(handle, "curl_multi_remove_handle", l.multiRemoveHandle) &&
                    bind(handle, "curl_multi_perform", l.multiPerform) && bind(handle, "curl_multi_poll", l.multiPoll) &&
                    bind(handle, "curl_multi_info_read", l.multiInfoRead) &&
                    bind(handle, "curl_multi_cleanup", l.multiCleanup) && bind(handle, "curl_slist_append", l.slistAppend) &&
                    bind(handle, "curl_slist_free_all", l.slistFreeAll);
        if (!available) {
            norvane::debugLogf("%s lacks a function the program uses", kLibraryName);
            ::dlclose(handle);
        }
    });
    return available ? &library : nullptr;
}

}  // namespace

extern "C" {

CURLcode curl_global_init(long flags)
{
    const CurlLibrary* library = curlLibrary();
    return library != nullptr ? library->globalInit(flags) : CURLE_FAILED_INIT;
}

CURL* curl_easy_init()
{
    const CurlLibrary* library = curlLibrary();
    return library != nullptr ? library->easyInit() : nullptr;
}

// The value's type follows from the option's number, as libcurl itself reads it.
CURLcode curl_easy_setopt(CURL* handle, CURLoption option, ...)
{
    const CurlLibrary* library = curlLibrary();
    if (library == nullptr || handle == nullptr) return CURLE_BAD_FUNCTION_ARGUMENT;
    va_list arguments;
    va_start(arguments, option);
    CURLcode result;
    if (option < CURLOPTTYPE_OBJECTPOINT) {
        result = library->easySetopt(handle, option, va_arg(arguments, long));
    } else if (option < CURLOPTTYPE_FUNCTIONPOINT) {
        result = library->easySetopt(handle, option, va_arg(arguments, void*));
    } else if (option < CURLOPTTYPE_OFF_T) {
        result = library->easySetopt(handle, option, va_arg(arguments, void (*)()));
    } else if (option < CURLOPTTYPE_BLOB) {
        result = library->easySetopt(handle, option, va_arg(arguments, curl_off_t));
    } else {
        result = library->easySetopt(handle, option, va_arg(arguments, void*));
    }
    va_end(arguments);
    return result;
}

// Every information is written through one pointer.
CURLcode curl_easy_getinfo(CURL* handle, CURLINFO info, ...)
{
    const CurlLibrary* library = curlLibrary();
    if (library == nullptr || handle == nullptr) return CURLE_BAD_FUNCTION_ARGUMENT;
    va_list arguments;
    va_start(arguments, info);
    const CURLcode result = library->easyGetinfo(handle, info, va_arg(arguments, void*));
    va_end(arguments);
    return result;
}

void curl_easy_cleanup(CURL* handle)
{
    if (handle == nullptr) return;
    if (const CurlLibrary* library = curlLibrary()) library->easyCleanup(handle);
}

CURLM* curl_multi_init()
{
    const CurlLibrary* library = curlLibrary();
    return library != nullptr ? library->multiInit() : nullptr;
}

CURLMcode curl_multi_add_handle(CURLM* multi, CURL* handle)
{
    const CurlLibrary* library = curlLibrary();
    return library != nullptr ? library->multiAddHandle(multi, handle) : CURLM_BAD_HANDLE;
}

CURLMcode curl_multi_remove_handle(CURLM* multi, CURL* handle)
{
    const CurlLibrary* library = curlLibrary();
    return library != nullptr ? library->multiRemoveHandle(multi, handle) : CURLM_BAD_HANDLE;
}

CURLMcode curl_multi_perform(CURLM* multi, int* running)
{
    const CurlLibrary* library = curlLibrary();
    return library != nullptr ? library->multiPerform(multi, running) : CURLM_BAD_HANDLE;
}

CURLMcode curl_multi_poll(CURLM* multi, curl_waitfd extra[], unsigned int extraCount, int timeoutMs, int* ready)
{
    const CurlLibrary* library = curlLibrary();
    return library != nullptr ? library->multiPoll(multi, extra, extraCount, timeoutMs, ready) : CURLM_BAD_HANDLE;
}

CURLMsg* curl_multi_info_read(CURLM* multi, int* queued)
{
    const CurlLibrary* library = curlLibrary();
    return library != nullptr ? library->multiInfoRead(multi, queued) : nullptr;
}

CURLMcode curl_multi_cleanup(CURLM* multi)
{
    const CurlLibrary* library = curlLibrary();
    return library != nullptr ? library->multiCleanup(multi) : CURLM_BAD_HANDLE;
}

curl_slist* curl_slist_append(curl_slist* list, const char* line)
{
    const CurlLibrary* library = curlLibrary();
    return library != nullptr ? library->slistAppend(list, line) : nullptr;
}

void curl_slist_free_all(curl_slist* list)
{
    if (list == nullptr) return;
    if (const CurlLibrary* library = curlLibrary()) library->slistFreeAll(list);
}

}  // extern "C"
