#include "vellum/common/exception.hpp"
#include "vellum/common/helper.hpp"
#include "vellum/common/types/vector.hpp"

#include <cstring>

namespace vellum {

namespace {

//! Lengths are 32-bit inside a string_t; a longer one would silently wrap.
uint32_t StringLength(idx_t len) {
	if (len > string_t::MAX_STRING_SIZE) {
		throw OutOfRangeException("Cannot create a string of size: '%d', the maximum supported string size is: '%d'", len,
		                          string_t::MAX_STRING_SIZE);
	}
	return static_cast<uint32_t>(len);
}

} // namespace

VectorStringBuffer &StringVector::GetStringBuffer(Vector &vector) {
	if (vector.GetType().InternalType() != PhysicalType::VARCHAR) {
		throw InternalException("StringVector::GetStringBuffer - vector is not of internal type VARCHAR but of type %s",
		                        vector.GetType());
	}
	if (!vector.auxiliary) {
		// the heap draws from the allocator that made the vector's values, when there is one
		optional_ptr<Allocator> allocator;
		if (vector.buffer) {
			allocator = vector.buffer->GetAllocator();
		}
		if (allocator) {
			vector.auxiliary = make_shared_ptr<VectorStringBuffer>(*allocator);
		} else {
			vector.auxiliary = make_shared_ptr<VectorStringBuffer>();
		}
	}
	return vector.auxiliary->Cast<VectorStringBuffer>();
}

string_t StringVector::AddString(Vector &vector, const char *data, idx_t len) {
	return StringVector::AddString(vector, string_t(data, StringLength(len)));
}

string_t StringVector::AddString(Vector &vector, const char *data) {
	return StringVector::AddString(vector, data, strlen(data));
}

string_t StringVector::AddString(Vector &vector, const std::string &data) {
	return StringVector::AddString(vector, data.data(), data.size());
}

string_t StringVector::AddString(Vector &vector, string_t data) {
	if (data.IsInlined()) {
		// short strings live inside their string_t and need no heap
		return data;
	}
	return GetStringBuffer(vector).AddString(data);
}

string_t StringVector::AddStringOrBlob(Vector &vector, const char *data, idx_t len) {
	return StringVector::AddStringOrBlob(vector, string_t(data, StringLength(len)));
}

string_t StringVector::AddStringOrBlob(Vector &vector, string_t data) {
	if (data.IsInlined()) {
		return data;
	}
	return GetStringBuffer(vector).AddBlob(data);
}

string_t StringVector::EmptyString(Vector &vector, idx_t len) {
	if (len <= string_t::INLINE_BYTES) {
		return string_t(static_cast<uint32_t>(len));
	}
	return GetStringBuffer(vector).EmptyString(len);
}

void StringVector::AddHandle(Vector &vector, BufferHandle handle) {
	auto &string_buffer = GetStringBuffer(vector);
	string_buffer.AddHeapReference(make_shared_ptr<ManagedVectorBuffer>(std::move(handle)));
}

void StringVector::AddBuffer(Vector &vector, shared_ptr<VectorBuffer> buffer) {
	auto &string_buffer = GetStringBuffer(vector);
	string_buffer.AddHeapReference(std::move(buffer));
}

void StringVector::AddHeapReference(Vector &vector, Vector &other) {
	const Vector *source = &other;
	while (source->GetVectorType() == VectorType::DICTIONARY_VECTOR) {
		// a dictionary's strings live in its child
		source = &(*source->auxiliary).Cast<VectorChildBuffer>().data;
	}
	if (!source->auxiliary) {
		return;
	}
	StringVector::AddBuffer(vector, source->auxiliary);
}

} // namespace vellum
