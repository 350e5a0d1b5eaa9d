/*
 * Checks the row kernels once for each set that HeldKernelSets() gives. Convert is held against
 * the packing written out here, Fill against a vector with one guard element behind it, and Sample
 * against the first available set. The results count for the set named by the parameter only if
 * RowKernels() returns that set, which the first test checks.
 */
#include "platform/graphics/Stretch.h"
#include "platform/ui/rows/RowKernels.h"
#include "support/KernelSetTest.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <span>
#include <vector>

namespace vell {
namespace {

// A row held in a buffer of exactly its own size, so that a kernel reading
// past the last pixel reads past the allocation (and a sanitizer says so).
std::vector<std::uint8_t> Row(std::size_t pixels)
{
    std::vector<std::uint8_t> row(3 * pixels);
    // The step of 37 is odd, so the byte values repeat only after 256 bytes: the row starts 11,
    // 48, 85, and swapped channels or a shifted pixel show.
    for (std::size_t i = 0; i < row.size(); ++i)
        row[i] = static_cast<std::uint8_t>(i * 37 + 11);
    return row;
}

// Each test runs the rows of the active set, which is each available one
// in turn.
using RowKernelsTest = test::KernelSetTest;

TEST_P(RowKernelsTest, TheActiveSetIsTheSelectedOne)
{
    EXPECT_EQ(RowKernels().Set, GetParam());
}

TEST_P(RowKernelsTest, ConvertGivesOpaqueRedGreenBlueForEveryLength)
{
    const TRowKernels& kernels = RowKernels();
    // From the empty row up, so that every remainder a vector loop of up to 32 pixels can leave is
    // met.
    for (std::size_t count = 0; count <= 41; ++count) {
        const std::vector<std::uint8_t> row = Row(count);
        std::vector<std::uint32_t> out(count);
        kernels.Convert(row.data(), count, out.data());
        for (std::size_t i = 0; i < count; ++i) {
            // The source bytes are blue, green, red: 11, 48, 85 becomes 0xFF55300B.
            const std::uint32_t expected = 0xFF000000u | std::uint32_t{row[3 * i + 2]} << 16
                                           | std::uint32_t{row[3 * i + 1]} << 8 | row[3 * i];
            ASSERT_EQ(out[i], expected) << "pixel " << i << " of " << count;
        }
    }
}

TEST_P(RowKernelsTest, FillWritesExactlyTheCountGiven)
{
    const TRowKernels& kernels = RowKernels();
    for (std::size_t count = 0; count <= 19; ++count) {
        // The extra 7 stands just behind the count: a kernel that writes one too many changes it,
        // and a count of 0 must leave it alone.
        std::vector<std::uint32_t> out(count + 1, 7u);
        kernels.Fill(0xFF123456u, count, out.data());
        EXPECT_EQ(out, [&] {
            std::vector<std::uint32_t> expected(count, 0xFF123456u);
            expected.push_back(7u);
            return expected;
        }()) << count;
    }
}

TEST_P(RowKernelsTest, SampleMatchesThePortableKernelWhereverTheColumnsFall)
{
    struct Case {
        const char* Name;
        std::size_t SourcePixels, Count;
    };
    const Case cases[] = {
        {"shrinking", 3840, 457},
        {"halving", 3840, 1920},
        {"shrinking by less than half", 3840, 2561},
        {"shrinking to just over half", 997, 499},
        {"widening", 5, 101},
        {"one to one", 64, 64},
        {"a single source pixel", 1, 17},
        {"fewer than a vector", 9, 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        const std::vector<std::uint8_t> row = Row(c.SourcePixels);
        std::vector<std::int32_t> columns(c.Count);
        // Sample takes byte offsets, not pixel indices: source pixel 4 is at 12.
        for (std::size_t i = 0; i < c.Count; ++i)
            columns[i] = 3 * NearestSourceIndex(static_cast<std::int32_t>(i), static_cast<std::int32_t>(c.Count),
                                                 static_cast<std::int32_t>(c.SourcePixels));
        std::vector<std::uint32_t> expected(c.Count);
        // The row's size goes in as bytes too, three for each source pixel.
        AvailableRowKernels().front()->Sample(row.data(), row.size(), columns.data(), c.Count, expected.data());
        std::vector<std::uint32_t> out(c.Count);
        RowKernels().Sample(row.data(), row.size(), columns.data(), c.Count, out.data());
        EXPECT_EQ(out, expected);
    }
}

INSTANTIATE_TEST_SUITE_P(Kernels, RowKernelsTest, ::testing::ValuesIn(HeldKernelSets()), test::KernelSetTestName);

} // namespace
} // namespace vell
