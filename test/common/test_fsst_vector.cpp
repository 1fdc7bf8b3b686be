#include "../helpers/error_capture.hpp"
#include "fsst_test_decoder.hpp"

#include "vellum/common/exception.hpp"
#include "vellum/common/types.hpp"
#include "vellum/common/types/vector.hpp"
#include "vellum/common/vector_operations/vector_operations.hpp"
#include "vellum/storage/compression/fsst/fsst.hpp"

#include <gtest/gtest.h>

#include <string>

namespace vellum {

namespace {

//! An FSST vector of count rows; row i is "hello world!!!" for even i and the escaped text
//! "x" + digit for odd i.
Vector FsstStrings(idx_t count) {
	Vector result(LogicalType::VARCHAR, count);
	result.SetVectorType(VectorType::FSST_VECTOR);
	auto decoder = TestFsstDecoder();
	FSSTVector::RegisterDecoder(result, decoder, 64);
	auto data = reinterpret_cast<string_t *>(result.GetData());
	for (idx_t i = 0; i < count; i++) {
		if (i % 2 == 0) {
			const char codes[] = {0, 1, 2};
			data[i] = FSSTVector::AddCompressedString(result, codes, 3);
		} else {
			const char codes[] = {char(255), 'x', char(255), char('0' + i % 10)};
			data[i] = FSSTVector::AddCompressedString(result, codes, 4);
		}
	}
	FSSTVector::SetCount(result, count);
	return result;
}

} // namespace

TEST(FsstDecoder, DecodesSymbolsAndEscapes) {
	auto decoder = TestFsstDecoder();
	auto record = static_cast<const vellum_fsst_decoder_t *>(decoder.get());
	const unsigned char codes[] = {0, 1, 255, '+', 2};
	unsigned char output[32];
	auto length = vellum_fsst_decompress(record, sizeof(codes), codes, sizeof(output), output);
	EXPECT_EQ(std::string(reinterpret_cast<char *>(output), length), "hello +world!!!");
	unsigned char small[4];
	EXPECT_EQ(vellum_fsst_decompress(record, sizeof(codes), codes, sizeof(small), small), 15u)
	    << "the full length is returned when the output is cut short";
	EXPECT_EQ(std::string(reinterpret_cast<char *>(small), 4), "hell");
}

TEST(FsstVector, BufferStateAndErrors) {
	Vector strings(LogicalType::VARCHAR, 4);
	EXPECT_EQ(ErrorMessage<InternalException>([&]() { FSSTVector::GetDecoder(strings); }),
	          "GetDecoder called on FSST Vector without registered buffer");
	EXPECT_EQ(ErrorMessage<InternalException>([&]() { FSSTVector::GetDecompressBuffer(strings); }),
	          "GetDecompressBuffer called on FSST Vector without registered buffer");
	auto inline_result = FSSTVector::AddCompressedString(strings, "twelve bytes", 12);
	EXPECT_TRUE(inline_result.IsInlined());
	EXPECT_EQ(strings.GetAuxiliary(), nullptr);
	EXPECT_EQ(FSSTVector::GetCount(strings), 0u);
	ASSERT_NE(strings.GetAuxiliary(), nullptr);
	EXPECT_EQ(strings.GetAuxiliary()->GetBufferType(), VectorBufferType::FSST_BUFFER);

	auto decoder = TestFsstDecoder();
	FSSTVector::RegisterDecoder(strings, decoder, 4096);
	EXPECT_EQ(FSSTVector::GetDecompressBuffer(strings).size(), 4097u);
	FSSTVector::RegisterDecoder(strings, decoder, 100);
	EXPECT_EQ(FSSTVector::GetDecompressBuffer(strings).size(), 101u);
	EXPECT_EQ(FSSTVector::GetDecoder(strings), decoder.get());
}

TEST(FsstVector, FlattenDecompressesEveryRow) {
	auto strings = FsstStrings(100);
	strings.Flatten(10);
	ASSERT_EQ(strings.GetVectorType(), VectorType::FLAT_VECTOR);
	auto data = FlatVector::GetData<string_t>(strings);
	EXPECT_EQ(data[0].GetString(), "hello world!!!");
	EXPECT_EQ(data[99].GetString(), "x9");
	EXPECT_EQ(data[98].GetString(), "hello world!!!") << "the stored count is used, not the argument";
}

TEST(FsstVector, SliceDecompressesTheSelectedRows) {
	auto strings = FsstStrings(10);
	sel_t indexes[] = {7, 2};
	strings.Slice(SelectionVector(indexes), 2);
	ASSERT_EQ(strings.GetVectorType(), VectorType::FLAT_VECTOR);
	auto data = FlatVector::GetData<string_t>(strings);
	EXPECT_EQ(data[0].GetString(), "x7");
	EXPECT_EQ(data[1].GetString(), "hello world!!!");
}

TEST(FsstVector, DecompressIntoNullAndEmptyRows) {
	auto strings = FsstStrings(4);
	reinterpret_cast<string_t *>(strings.GetData())[3] = string_t(static_cast<uint32_t>(0));
	Vector target(LogicalType::VARCHAR, 4);
	FlatVector::SetNull(target, 0, true);
	FSSTVector::DecompressVector(strings, target, 0, 0, 4);
	auto data = FlatVector::GetData<string_t>(target);
	EXPECT_EQ(data[0].GetSize(), 0u) << "a NULL destination row gets the empty string";
	EXPECT_EQ(data[1].GetString(), "x1");
	EXPECT_EQ(data[3].GetSize(), 0u);
	auto &heap = StringVector::GetStringBuffer(target).GetStringHeap();
	EXPECT_EQ(heap.SizeInBytes(), 14u) << "only the long result stays in the heap";

	Vector integers(LogicalType::INTEGER, 4);
	EXPECT_EQ(ErrorMessage<InternalException>([&]() { FSSTVector::DecompressVector(strings, integers, 0, 0, 1); }),
	          "Expected vector of type VARCHAR, but found vector of type INT32");
	Vector constant(LogicalType::VARCHAR, 4);
	constant.SetVectorType(VectorType::CONSTANT_VECTOR);
	EXPECT_EQ(ErrorMessage<InternalException>([&]() { FSSTVector::DecompressVector(strings, constant, 0, 0, 1); }),
	          "Operation requires a flat vector but a non-flat vector was encountered");
}

TEST(FsstVector, CopyWithSelectionDecompressesConsecutively) {
	auto strings = FsstStrings(10);
	Vector target(LogicalType::VARCHAR, 10);
	sel_t indexes[] = {9, 4, 1, 6};
	VectorOperations::Copy(strings, target, SelectionVector(indexes), 4, 1, 5);
	auto data = FlatVector::GetData<string_t>(target);
	EXPECT_EQ(data[5].GetString(), "hello world!!!");
	EXPECT_EQ(data[6].GetString(), "x1");
	EXPECT_EQ(data[7].GetString(), "hello world!!!");
}

} // namespace vellum
