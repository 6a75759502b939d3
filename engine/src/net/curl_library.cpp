/*
 * Opens libcurl at run time and fills a table of function pointers that callers use in place of
 * linked symbols. The first call does all the work, and its outcome, good or bad, is kept in
 * function statics and handed to every later caller.
 */
#include "net/curl_library.hpp"

#include <dlfcn.h>

namespace eng {

namespace {

// Casts the looked-up symbol to the type of the field it fills, so name and field must belong
// together: the compiler cannot check the pairing.
template <class F>
bool resolve(void* handle, F& fn, const char* name) {
    fn = reinterpret_cast<F>(dlsym(handle, name));
    return fn != nullptr;
}

}  // namespace

const CurlLibrary* curlLibrary(std::string& why) {
    static CurlLibrary lib;
    static std::string failure;
    static bool tried = false, ready = false;
    if (!tried) {
        // Set before the attempt, so a failed load is not tried again.
        tried = true;
        void* h = dlopen("libcurl.so.4", RTLD_NOW | RTLD_LOCAL);
        if (!h) {
            const char* e = dlerror();
            failure = std::string("cannot load libcurl: ") + (e ? e : "unknown error");
        } else if (!(resolve(h, lib.global_init, "curl_global_init") && resolve(h, lib.multi_init, "curl_multi_init") &&
                     resolve(h, lib.multi_cleanup, "curl_multi_cleanup") &&
                     resolve(h, lib.multi_add_handle, "curl_multi_add_handle") &&
                     resolve(h, lib.multi_remove_handle, "curl_multi_remove_handle") &&
                     resolve(h, lib.multi_perform, "curl_multi_perform") &&
                     resolve(h, lib.multi_info_read, "curl_multi_info_read") &&
                     resolve(h, lib.multi_strerror, "curl_multi_strerror") && resolve(h, lib.easy_init, "curl_easy_init") &&
                     resolve(h, lib.easy_cleanup, "curl_easy_cleanup") && resolve(h, lib.easy_setopt, "curl_easy_setopt") &&
                     resolve(h, lib.easy_getinfo, "curl_easy_getinfo") &&
                     resolve(h, lib.easy_strerror, "curl_easy_strerror") &&
                     resolve(h, lib.slist_append, "curl_slist_append") &&
                     resolve(h, lib.slist_free_all, "curl_slist_free_all") && resolve(h, lib.url, "curl_url") &&
                     resolve(h, lib.url_set, "curl_url_set") && resolve(h, lib.url_get, "curl_url_get") &&
                     resolve(h, lib.url_cleanup, "curl_url_cleanup") && resolve(h, lib.free, "curl_free"))) {
            // The && chain stops at the first missing symbol, leaving later fields null; ready
            // stays false, so the partly filled table is never returned.
            failure = "libcurl.so.4 lacks a function this game uses (it needs curl 7.62 or later)";
        } else if (lib.global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK) {
            failure = "libcurl could not be set up";
        } else {
            ready = true;  // kept loaded for the rest of the run, as a linked library would be
        }
    }
    // Empty after success, and the same stored reason on each call after a failure.
    why = failure;
    return ready ? &lib : nullptr;
}

}  // namespace eng
