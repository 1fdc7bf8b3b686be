#include "vellum/common/types/vector_buffer.hpp"

#include "vellum/common/helper.hpp"
#include "vellum/common/types/vector.hpp"

namespace vellum {

VectorBuffer::VectorBuffer(idx_t data_size) : buffer_type(VectorBufferType::STANDARD_BUFFER) {
	if (data_size > 0) {
		auto &allocator = Allocator::DefaultAllocator();
		data = AllocatedData(allocator, allocator.AllocateData(data_size), data_size);
		data_allocator = &allocator;
	}
}

optional_ptr<Allocator> VectorBuffer::GetAllocator() const {
	return data.get() ? data_allocator : optional_ptr<Allocator>();
}

shared_ptr<VectorBuffer> VectorBuffer::CreateStandardVector(PhysicalType type, idx_t capacity) {
	return make_shared_ptr<VectorBuffer>(capacity * GetTypeIdSize(type));
}

shared_ptr<VectorBuffer> VectorBuffer::CreateStandardVector(const LogicalType &type, idx_t capacity) {
	return CreateStandardVector(type.InternalType(), capacity);
}

shared_ptr<VectorBuffer> VectorBuffer::CreateConstantVector(PhysicalType type) {
	return make_shared_ptr<VectorBuffer>(GetTypeIdSize(type));
}

shared_ptr<VectorBuffer> VectorBuffer::CreateConstantVector(const LogicalType &type) {
	return CreateConstantVector(type.InternalType());
}

VectorStringBuffer::VectorStringBuffer() : VectorStringBuffer(VectorBufferType::STRING_BUFFER) {
}

VectorStringBuffer::VectorStringBuffer(Allocator &allocator)
    : VectorBuffer(VectorBufferType::STRING_BUFFER), heap(allocator) {
}

VectorStringBuffer::VectorStringBuffer(VectorBufferType type)
    : VectorBuffer(type), heap(Allocator::DefaultAllocator()) {
}

VectorFSSTStringBuffer::VectorFSSTStringBuffer() : VectorStringBuffer(VectorBufferType::FSST_BUFFER) {
}

VectorStructBuffer::VectorStructBuffer() : VectorBuffer(VectorBufferType::STRUCT_BUFFER) {
}

VectorStructBuffer::VectorStructBuffer(const LogicalType &type, idx_t capacity)
    : VectorBuffer(VectorBufferType::STRUCT_BUFFER) {
	auto &child_types = StructType::GetChildTypes(type);
	for (auto &child_type : child_types) {
		children.push_back(make_uniq<Vector>(child_type.second, capacity));
	}
}

VectorStructBuffer::VectorStructBuffer(Vector &other, const SelectionVector &sel, idx_t count)
    : VectorBuffer(VectorBufferType::STRUCT_BUFFER) {
	auto &other_children = StructVector::GetEntries(other);
	for (auto &other_child : other_children) {
		children.push_back(make_uniq<Vector>(*other_child, sel, count));
	}
}

VectorStructBuffer::~VectorStructBuffer() {
}

VectorListBuffer::VectorListBuffer(unique_ptr<Vector> vector, idx_t initial_capacity)
    : VectorBuffer(VectorBufferType::LIST_BUFFER), child(std::move(vector)), capacity(initial_capacity) {
}

VectorListBuffer::VectorListBuffer(const LogicalType &list_type, idx_t initial_capacity)
    : VectorBuffer(VectorBufferType::LIST_BUFFER),
      child(make_uniq<Vector>(ListType::GetChildType(list_type), initial_capacity)), capacity(initial_capacity) {
}

VectorListBuffer::~VectorListBuffer() {
}

VectorArrayBuffer::VectorArrayBuffer(unique_ptr<Vector> child_vector, idx_t array_size_p, idx_t initial_capacity)
    : VectorBuffer(VectorBufferType::ARRAY_BUFFER), child(std::move(child_vector)), array_size(array_size_p),
      size(initial_capacity) {
}

VectorArrayBuffer::VectorArrayBuffer(const LogicalType &array_type, idx_t initial)
    : VectorBuffer(VectorBufferType::ARRAY_BUFFER), array_size(ArrayType::GetSize(array_type)), size(initial) {
	child = make_uniq<Vector>(ArrayType::GetChildType(array_type), initial * array_size);
}

VectorArrayBuffer::~VectorArrayBuffer() {
}

ManagedVectorBuffer::ManagedVectorBuffer(BufferHandle handle_p)
    : VectorBuffer(VectorBufferType::MANAGED_BUFFER), handle(std::move(handle_p)) {
}

ManagedVectorBuffer::~ManagedVectorBuffer() {
}

} // namespace vellum
