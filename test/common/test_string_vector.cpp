#include "../helpers/error_capture.hpp"

#include "vellum/common/allocator.hpp"
#include "vellum/common/exception.hpp"
#include "vellum/common/helper.hpp"
#include "vellum/common/types.hpp"
#include "vellum/common/types/string_heap.hpp"
#include "vellum/common/types/string_type.hpp"
#include "vellum/common/types/vector.hpp"
#include "vellum/common/types/vector_cache.hpp"

#include <gtest/gtest.h>

#include <string>

namespace vellum {

namespace {

const unsigned char *RawBytes(const string_t &str) {
	return reinterpret_cast<const unsigned char *>(&str);
}

//! An allocator that counts the bytes drawn through it.
struct CountingAllocatorData : public PrivateAllocatorData {
	idx_t allocated = 0;
};

data_ptr_t CountingAllocate(PrivateAllocatorData *private_data, idx_t size) {
	static_cast<CountingAllocatorData *>(private_data)->allocated += size;
	return data_ptr_cast(malloc(size));
}

void CountingFree(PrivateAllocatorData *, data_ptr_t pointer, idx_t) {
	free(pointer);
}

data_ptr_t CountingReallocate(PrivateAllocatorData *, data_ptr_t pointer, idx_t, idx_t size) {
	return data_ptr_cast(realloc(pointer, size));
}

} // namespace

TEST(StringType, InlineAndPointerForms) {
	string_t short_string("hello", 5);
	EXPECT_TRUE(short_string.IsInlined());
	EXPECT_EQ(short_string.GetSize(), 5u);
	EXPECT_EQ(short_string.GetString(), "hello");
	for (idx_t byte = 9; byte < 16; byte++) {
		EXPECT_EQ(RawBytes(short_string)[byte], 0) << "byte " << byte;
	}
	string_t twelve("abcdefghijkl", 12);
	EXPECT_TRUE(twelve.IsInlined());

	const char *long_text = "abcdefghijklm";
	string_t long_string(long_text, 13);
	EXPECT_FALSE(long_string.IsInlined());
	EXPECT_EQ(long_string.GetData(), long_text) << "long strings are referenced, not copied";
	EXPECT_EQ(std::string(long_string.GetPrefix(), 4), "abcd");

	string_t zeros(static_cast<uint32_t>(7));
	EXPECT_EQ(zeros.GetSize(), 7u);
	for (idx_t byte = 4; byte < 16; byte++) {
		EXPECT_EQ(RawBytes(zeros)[byte], 0);
	}
	EXPECT_EQ(sizeof(string_t), 16u);
}

TEST(StringType, ComparisonIsByteWise) {
	std::string long_a = "prefix-and-a-long-tail-1";
	std::string long_b = "prefix-and-a-long-tail-2";
	std::string long_a_copy = long_a;
	EXPECT_TRUE(string_t(long_a) == string_t(long_a_copy)) << "equal bytes behind different pointers";
	EXPECT_FALSE(string_t(long_a) == string_t(long_b));
	EXPECT_TRUE(string_t("abc") == string_t("abc"));
	EXPECT_TRUE(string_t("abc") < string_t("abd"));
	EXPECT_TRUE(string_t("ab") < string_t("abc")) << "a proper prefix sorts first";
	EXPECT_TRUE(string_t(long_b) > string_t(long_a));
	EXPECT_TRUE(string_t("\xff") > string_t("a")) << "bytes compare unsigned";
	EXPECT_FALSE(string_t::StringComparisonOperators::GreaterThan(string_t("abc"), string_t("abc")));
}

TEST(StringHeap, CopiesLongStringsAndRejectsOversizedOnes) {
	StringHeap heap(Allocator::DefaultAllocator());
	auto short_result = heap.AddString("short");
	EXPECT_TRUE(short_result.IsInlined());
	EXPECT_EQ(heap.SizeInBytes(), 0u);

	std::string text = "a string that is longer than the inline limit";
	auto long_result = heap.AddString(text);
	EXPECT_NE(long_result.GetData(), text.data());
	EXPECT_EQ(long_result.GetString(), text);
	EXPECT_EQ(heap.SizeInBytes(), text.size());
	EXPECT_GE(heap.AllocationSize(), text.size());

	auto empty = heap.EmptyString(20);
	std::string("0123456789abcdefghij").copy(empty.GetDataWriteable(), 20);
	empty.Finalize();
	EXPECT_EQ(std::string(empty.GetPrefix(), 4), "0123");

	EXPECT_EQ(ErrorMessage<OutOfRangeException>([&]() { heap.EmptyString(4294967296ULL); }),
	          "Cannot create a string of size: '4294967296', the maximum supported string size is: '4294967295'");

	StringHeap target(Allocator::DefaultAllocator());
	target.AddString(text);
	auto size = heap.SizeInBytes();
	auto allocation = heap.AllocationSize();
	target.Move(heap);
	EXPECT_EQ(heap.SizeInBytes(), 0u);
	EXPECT_EQ(heap.AllocationSize(), 0u);
	EXPECT_EQ(target.SizeInBytes(), size);
	EXPECT_EQ(target.AllocationSize(), allocation);
	EXPECT_EQ(long_result.GetString(), text) << "moved strings stay valid";
	target.Destroy();
	EXPECT_EQ(target.SizeInBytes(), 0u);
}

TEST(StringVector, ShortStringsNeverTouchAHeap) {
	Vector strings(LogicalType::VARCHAR, 10);
	auto twelve = StringVector::AddString(strings, "abcdefghijkl");
	EXPECT_TRUE(twelve.IsInlined());
	EXPECT_EQ(strings.GetAuxiliary(), nullptr);

	auto thirteen = StringVector::AddString(strings, "abcdefghijklm");
	ASSERT_NE(strings.GetAuxiliary(), nullptr);
	EXPECT_EQ(strings.GetAuxiliary()->GetBufferType(), VectorBufferType::STRING_BUFFER);
	EXPECT_EQ(std::string(thirteen.GetPrefix(), 4), "abcd");
	EXPECT_EQ(thirteen.GetString(), "abcdefghijklm");

	auto blob = StringVector::AddStringOrBlob(strings, std::string("\x00\x01\x02-binary-payload", 19).data(), 19);
	EXPECT_EQ(blob.GetSize(), 19u);
	EXPECT_EQ(blob.GetData()[0], '\0');

	auto empty_short = StringVector::EmptyString(strings, 5);
	EXPECT_TRUE(empty_short.IsInlined());
	auto empty_long = StringVector::EmptyString(strings, 20);
	std::string("ZYXW0123456789012345").copy(empty_long.GetDataWriteable(), 20);
	empty_long.Finalize();
	EXPECT_EQ(std::string(empty_long.GetPrefix(), 4), "ZYXW");

	Vector reference(strings);
	EXPECT_EQ(reference.GetAuxiliary(), strings.GetAuxiliary()) << "references share the string heap";
}

TEST(StringVector, StringBufferRequiresVarchar) {
	Vector integers(LogicalType::INTEGER, 10);
	EXPECT_EQ(ErrorMessage<InternalException>([&]() { StringVector::GetStringBuffer(integers); }),
	          "StringVector::GetStringBuffer - vector is not of internal type VARCHAR but of type INTEGER");
	Vector blobs(LogicalType::BLOB, 10);
	EXPECT_NO_THROW(StringVector::GetStringBuffer(blobs));
	EXPECT_EQ(ErrorMessage<OutOfRangeException>([&]() { StringVector::AddString(blobs, "x", 4294967296ULL); }),
	          "Cannot create a string of size: '4294967296', the maximum supported string size is: '4294967295'");
}

TEST(StringVector, HeapUsesTheAllocatorOfTheValues) {
	auto private_data = make_uniq<CountingAllocatorData>();
	auto counter = private_data.get();
	Allocator allocator(CountingAllocate, CountingFree, CountingReallocate, std::move(private_data));
	VectorCache cache(allocator, LogicalType::VARCHAR, 16);
	Vector strings(cache);
	auto before = counter->allocated;
	StringVector::AddString(strings, std::string(100, 'x'));
	EXPECT_GT(counter->allocated, before) << "the new heap allocates through the vector's allocator";
}

TEST(StringVector, HeapReferencesKeepOtherStringsAlive) {
	Vector result(LogicalType::VARCHAR, 10);
	string_t text;
	{
		Vector owner(LogicalType::VARCHAR, 10);
		text = StringVector::AddString(owner, "a string owned by the first vector");
		Vector dictionary(owner);
		sel_t indexes[] = {0};
		dictionary.Slice(SelectionVector(indexes), 1);
		ASSERT_EQ(dictionary.GetVectorType(), VectorType::DICTIONARY_VECTOR);
		StringVector::AddHeapReference(result, dictionary);
		auto &references = StringVector::GetStringBuffer(result).GetReferences();
		ASSERT_EQ(references.size(), 1u);
		EXPECT_EQ(references[0], owner.GetAuxiliary()) << "the dictionary's child heap is referenced";
	}
	// owner and dictionary are gone: only the reference keeps the bytes alive
	EXPECT_EQ(text.GetString(), "a string owned by the first vector");

	Vector without_heap(LogicalType::VARCHAR, 10);
	Vector target(LogicalType::VARCHAR, 10);
	StringVector::AddHeapReference(target, without_heap);
	EXPECT_EQ(target.GetAuxiliary(), nullptr);

	StringVector::AddBuffer(target, make_shared_ptr<VectorBuffer>(idx_t(8)));
	StringVector::AddHandle(target, BufferHandle());
	auto &references = StringVector::GetStringBuffer(target).GetReferences();
	ASSERT_EQ(references.size(), 2u);
	EXPECT_EQ(references[1]->GetBufferType(), VectorBufferType::MANAGED_BUFFER);
}

} // namespace vellum
