#include "vellum/common/allocator.hpp"
#include "vellum/common/helper.hpp"
#include "vellum/common/types.hpp"
#include "vellum/common/types/vector.hpp"
#include "vellum/common/types/vector_buffer.hpp"

#include <gtest/gtest.h>

namespace vellum {

namespace {

struct CountingAuxiliaryData : public VectorAuxiliaryData {
	explicit CountingAuxiliaryData(int &destroyed_p)
	    : VectorAuxiliaryData(VectorAuxiliaryDataType::ARROW_AUXILIARY), destroyed(destroyed_p) {
	}
	~CountingAuxiliaryData() override {
		destroyed++;
	}
	int &destroyed;
};

} // namespace

TEST(VectorBuffer, StandardAndConstantBlockSizes) {
	struct Case {
		PhysicalType type;
		idx_t capacity;
		idx_t bytes;
	};
	Case cases[] = {{PhysicalType::INT32, 2048, 8192},   {PhysicalType::VARCHAR, 2048, 32768},
	                {PhysicalType::BOOL, 100, 100},      {PhysicalType::LIST, 10, 160},
	                {PhysicalType::STRUCT, 2048, 0},     {PhysicalType::ARRAY, 2048, 0},
	                {PhysicalType::INT32, 0, 0},         {PhysicalType::INTERVAL, 1, 16}};
	for (auto &test_case : cases) {
		SCOPED_TRACE(TypeIdToString(test_case.type) + " x " + std::to_string(test_case.capacity));
		auto buffer = VectorBuffer::CreateStandardVector(test_case.type, test_case.capacity);
		EXPECT_EQ(buffer->GetBufferType(), VectorBufferType::STANDARD_BUFFER);
		if (test_case.bytes == 0) {
			EXPECT_EQ(buffer->GetData(), nullptr);
			EXPECT_FALSE(buffer->GetAllocator()) << "a buffer without a block has no allocator";
		} else {
			EXPECT_NE(buffer->GetData(), nullptr);
			EXPECT_EQ(buffer->GetAllocator().get(), &Allocator::DefaultAllocator());
		}
	}
	auto interval = VectorBuffer::CreateConstantVector(PhysicalType::INTERVAL);
	EXPECT_NE(interval->GetData(), nullptr);
	EXPECT_EQ(VectorBuffer::CreateConstantVector(LogicalType::INTEGER)->GetBufferType(),
	          VectorBufferType::STANDARD_BUFFER);
	EXPECT_EQ(VectorBuffer::CreateConstantVector(PhysicalType::STRUCT)->GetData(), nullptr);
}

TEST(VectorBuffer, AuxiliaryDataMovesAndIsDestroyed) {
	int destroyed = 0;
	VectorBuffer source;
	VectorBuffer target;
	source.SetAuxiliaryData(make_uniq<CountingAuxiliaryData>(destroyed));
	target.SetAuxiliaryData(make_uniq<CountingAuxiliaryData>(destroyed));
	target.MoveAuxiliaryData(source);
	EXPECT_EQ(source.GetAuxiliaryData(), nullptr);
	EXPECT_NE(target.GetAuxiliaryData(), nullptr);
	EXPECT_EQ(destroyed, 1) << "the target's previous auxiliary data is destroyed";
	target.SetAuxiliaryData(nullptr);
	EXPECT_EQ(destroyed, 2);
}

TEST(VectorBuffer, ListAndArrayBuffers) {
	VectorListBuffer list_buffer(LogicalType::LIST(LogicalType::INTEGER), 2048);
	EXPECT_EQ(list_buffer.GetBufferType(), VectorBufferType::LIST_BUFFER);
	EXPECT_EQ(list_buffer.GetCapacity(), 2048u);
	EXPECT_EQ(list_buffer.GetSize(), 0u);
	EXPECT_EQ(FlatVector::Validity(list_buffer.GetChild()).Capacity(), 2048u);
	auto child_data = list_buffer.GetChild().GetData();
	list_buffer.SetCapacity(10);
	EXPECT_EQ(list_buffer.GetCapacity(), 10u);
	EXPECT_EQ(list_buffer.GetChild().GetData(), child_data) << "SetCapacity does not touch the child";

	VectorArrayBuffer array_buffer(LogicalType::ARRAY(LogicalType::INTEGER, 3), 2048);
	EXPECT_EQ(array_buffer.GetArraySize(), 3u);
	EXPECT_EQ(array_buffer.GetChildSize(), 6144u);
	EXPECT_EQ(FlatVector::Validity(array_buffer.GetChild()).Capacity(), 6144u);
}

TEST(VectorBuffer, DictionaryAndChildBuffers) {
	auto data = make_shared_ptr<SelectionData>(4);
	DictionaryBuffer first(data);
	DictionaryBuffer second(data);
	first.GetSelVector().SetIndex(0, 3);
	EXPECT_EQ(second.GetSelVector().GetIndex(0), 3u) << "dictionary buffers may share one selection block";
	EXPECT_FALSE(first.GetDictionarySize().IsValid());
	EXPECT_EQ(first.GetDictionaryId(), "");

	Vector child(LogicalType::INTEGER, 10);
	auto child_data = child.GetData();
	VectorChildBuffer holder(std::move(child));
	EXPECT_EQ(holder.GetBufferType(), VectorBufferType::VECTOR_CHILD_BUFFER);
	EXPECT_EQ(holder.data.GetData(), child_data);
}

TEST(VectorBuffer, StringBufferKinds) {
	VectorStringBuffer plain;
	EXPECT_EQ(plain.GetBufferType(), VectorBufferType::STRING_BUFFER);
	VectorFSSTStringBuffer fsst;
	EXPECT_EQ(fsst.GetBufferType(), VectorBufferType::FSST_BUFFER);
	EXPECT_EQ(fsst.GetCount(), 0u);
	EXPECT_TRUE(fsst.GetDecompressBuffer().empty());
	EXPECT_EQ(fsst.GetDecoder(), nullptr);
	ManagedVectorBuffer managed {BufferHandle()};
	EXPECT_EQ(managed.GetBufferType(), VectorBufferType::MANAGED_BUFFER);
	EXPECT_FALSE(managed.GetHandle().IsValid());
}

} // namespace vellum
