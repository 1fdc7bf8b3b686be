#include "vellum/common/types/vector_cache.hpp"

#include "vellum/common/helper.hpp"
#include "vellum/common/types/vector.hpp"

namespace vellum {

VectorCacheBuffer::VectorCacheBuffer(Allocator &allocator, const LogicalType &type_p, idx_t capacity_p)
    : VectorBuffer(VectorBufferType::OPAQUE_BUFFER), type(type_p), capacity(capacity_p) {
	auto internal_type = type.InternalType();
	switch (internal_type) {
	case PhysicalType::LIST: {
		auto size = capacity * GetTypeIdSize(internal_type);
		owned_data = AllocatedData(allocator, allocator.AllocateData(size), size);
		owned_data_allocator = &allocator;
		auto &child_type = ListType::GetChildType(type);
		child_caches.push_back(make_shared_ptr<VectorCacheBuffer>(allocator, child_type, capacity));
		// the child only gets its storage from the child cache when a vector is reset
		auto child_vector = make_uniq<Vector>(child_type, false, false);
		auxiliary = make_shared_ptr<VectorListBuffer>(std::move(child_vector), DEFAULT_VECTOR_CAPACITY);
		break;
	}
	case PhysicalType::ARRAY: {
		auto &child_type = ArrayType::GetChildType(type);
		auto array_size = ArrayType::GetSize(type);
		child_caches.push_back(make_shared_ptr<VectorCacheBuffer>(allocator, child_type, array_size * capacity));
		auto child_vector = make_uniq<Vector>(child_type, true, false, array_size * capacity);
		auxiliary = make_shared_ptr<VectorArrayBuffer>(std::move(child_vector), array_size, capacity);
		break;
	}
	case PhysicalType::STRUCT: {
		auto &child_types = StructType::GetChildTypes(type);
		for (auto &child_type : child_types) {
			child_caches.push_back(make_shared_ptr<VectorCacheBuffer>(allocator, child_type.second, capacity));
		}
		// the field vectors are re-pointed at the child caches on every reset
		auxiliary = make_shared_ptr<VectorStructBuffer>(type);
		break;
	}
	default: {
		auto size = capacity * GetTypeIdSize(internal_type);
		if (size > 0) {
			owned_data = AllocatedData(allocator, allocator.AllocateData(size), size);
			owned_data_allocator = &allocator;
		}
		break;
	}
	}
}

VectorCacheBuffer::~VectorCacheBuffer() {
}

optional_ptr<Allocator> VectorCacheBuffer::GetAllocator() const {
	return owned_data_allocator;
}

void VectorCacheBuffer::ResetFromCache(Vector &result, const shared_ptr<VectorBuffer> &buffer) {
	D_ASSERT(buffer.get() == this);
	result.vector_type = VectorType::FLAT_VECTOR;
	if (result.buffer.get() != buffer.get()) {
		result.buffer = buffer;
	}
	result.validity.Reset(capacity);
	switch (type.InternalType()) {
	case PhysicalType::LIST: {
		result.data = owned_data.get();
		result.auxiliary = auxiliary;
		auto &list_buffer = auxiliary->Cast<VectorListBuffer>();
		auto &child_cache = child_caches[0]->Cast<VectorCacheBuffer>();
		list_buffer.SetCapacity(child_cache.capacity);
		list_buffer.SetSize(0);
		list_buffer.SetAuxiliaryData(nullptr);
		child_cache.ResetFromCache(list_buffer.GetChild(), child_caches[0]);
		break;
	}
	case PhysicalType::ARRAY: {
		result.data = nullptr;
		result.auxiliary = auxiliary;
		auto &array_buffer = auxiliary->Cast<VectorArrayBuffer>();
		auto &child_cache = child_caches[0]->Cast<VectorCacheBuffer>();
		child_cache.ResetFromCache(array_buffer.GetChild(), child_caches[0]);
		break;
	}
	case PhysicalType::STRUCT: {
		result.data = nullptr;
		auxiliary->SetAuxiliaryData(nullptr);
		result.auxiliary = auxiliary;
		auto &children = auxiliary->Cast<VectorStructBuffer>().GetChildren();
		for (idx_t i = 0; i < children.size(); i++) {
			auto &child_cache = child_caches[i]->Cast<VectorCacheBuffer>();
			child_cache.ResetFromCache(*children[i], child_caches[i]);
		}
		break;
	}
	default:
		result.data = owned_data.get();
		// drops string heaps and dictionary children the column referenced meanwhile
		result.auxiliary.reset();
		break;
	}
}

VectorCache::VectorCache() : buffer(nullptr) {
}

VectorCache::VectorCache(Allocator &allocator, const LogicalType &type, idx_t capacity) {
	buffer = make_shared_ptr<VectorCacheBuffer>(allocator, type, capacity);
}

void VectorCache::ResetFromCache(Vector &result) const {
	if (!buffer) {
		return;
	}
	buffer->Cast<VectorCacheBuffer>().ResetFromCache(result, buffer);
}

const LogicalType &VectorCache::GetType() const {
	return buffer->Cast<VectorCacheBuffer>().GetType();
}

} // namespace vellum
