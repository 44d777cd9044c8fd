#include "fetch/client_cache.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace fetch;

struct Counting {
    int builds = 0;
    ClientCache::Builder builder()
    {
        return [this]() -> base::Result<ClientCache::Client> {
            ++builds;
            return HttpClient::build({});
        };
    }
};

TEST(ClientCache, SameKeySharesOneClient)
{
    ClientCache cache(4);
    Counting count;
    auto first = cache.get("direct", count.builder());
    auto second = cache.get("direct", count.builder());
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->get(), second->get());
    EXPECT_EQ(count.builds, 1);
}

TEST(ClientCache, AFifthKeyEmptiesTheCacheButHeldClientsLiveOn)
{
    ClientCache cache(4);
    Counting count;
    auto held = cache.get("k1", count.builder());
    for (const char* key : {"k2", "k3", "k4"})
        ASSERT_TRUE(cache.get(key, count.builder()));
    EXPECT_EQ(cache.size(), 4u);
    ASSERT_TRUE(cache.get("k5", count.builder()));
    EXPECT_EQ(cache.size(), 1u);
    ASSERT_TRUE(cache.get("k5", count.builder()));
    EXPECT_EQ(count.builds, 5);
    ASSERT_TRUE(cache.get("k1", count.builder()));
    EXPECT_EQ(count.builds, 6);
    EXPECT_TRUE(held && *held);
}

TEST(ClientCache, AFailedBuildChangesNothing)
{
    ClientCache cache(4);
    Counting count;
    for (const char* key : {"k1", "k2", "k3", "k4"})
        ASSERT_TRUE(cache.get(key, count.builder()));
    auto failed = cache.get("k5", [] { return base::Result<ClientCache::Client>(base::make_error("no TLS")); });
    ASSERT_FALSE(failed);
    EXPECT_EQ(failed.error(), "no TLS");
    EXPECT_EQ(cache.size(), 4u);
}

} // namespace
