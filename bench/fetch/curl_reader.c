/* The baseline of the streaming benchmark: a plain libcurl client that reads
 * the benchmark's event stream and prints, for each event, the microseconds
 * from the server's write (the wall-clock nanoseconds the event carries) to
 * its arrival here, one number a line.
 *
 * Usage: curl_reader <url>
 */
#include <curl/curl.h>

#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>

struct Events {
    char buf[1 << 16];
    size_t used;
};

static long long now_ns(void)
{
    struct timespec ts;
    clock_gettime(CLOCK_REALTIME, &ts);
    return (long long)ts.tv_sec * 1000000000LL + ts.tv_nsec;
}

static size_t on_data(char* data, size_t size, size_t count, void* user)
{
    struct Events* ev = user;
    size_t n = size * count;
    long long arrived = now_ns();
    if (ev->used + n >= sizeof ev->buf)
        return 0;
    memcpy(ev->buf + ev->used, data, n);
    ev->used += n;
    ev->buf[ev->used] = '\0';
    char* start = ev->buf;
    char* end;
    while ((end = strstr(start, "\n\n")) != NULL) {
        long long sent = 0;
        if (sscanf(start, "data: %lld", &sent) == 1)
            printf("%.3f\n", (arrived - sent) / 1000.0);
        start = end + 2;
    }
    size_t rest = ev->used - (size_t)(start - ev->buf);
    memmove(ev->buf, start, rest);
    ev->used = rest;
    return n;
}

int main(int argc, char** argv)
{
    if (argc != 2) {
        fprintf(stderr, "usage: %s <url>\n", argv[0]);
        return 2;
    }
    static struct Events ev;
    curl_global_init(CURL_GLOBAL_DEFAULT);
    CURL* curl = curl_easy_init();
    curl_easy_setopt(curl, CURLOPT_URL, argv[1]);
    curl_easy_setopt(curl, CURLOPT_PROXY, "");
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, on_data);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &ev);
    CURLcode rc = curl_easy_perform(curl);
    curl_easy_cleanup(curl);
    curl_global_cleanup();
    if (rc != CURLE_OK) {
        fprintf(stderr, "curl_reader: %s\n", curl_easy_strerror(rc));
        return 1;
    }
    return 0;
}
