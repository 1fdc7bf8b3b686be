#pragma once

#include "vellum/common/allocator.hpp"
#include "vellum/common/constants.hpp"
#include "vellum/common/optional_idx.hpp"
#include "vellum/common/optional_ptr.hpp"
#include "vellum/common/shared_ptr.hpp"
#include "vellum/common/types.hpp"
#include "vellum/common/types/selection_vector.hpp"
#include "vellum/common/types/string_heap.hpp"
#include "vellum/common/types/string_type.hpp"
#include "vellum/common/unique_ptr.hpp"
#include "vellum/common/vector.hpp"
#include "vellum/storage/buffer/buffer_handle.hpp"

#include <string>

namespace vellum {

class Value;
class Vector;

//! The kinds of buffers a vector can hold. Stored in one byte.
enum class VectorBufferType : uint8_t {
	//! Values of flat and constant vectors, list entries, sequence parameters.
	STANDARD_BUFFER = 0,
	//! The selection of a dictionary vector.
	DICTIONARY_BUFFER = 1,
	//! A vector held by value: a dictionary's child, a vector's cached hashes.
	VECTOR_CHILD_BUFFER = 2,
	//! The string heap of a VARCHAR vector.
	STRING_BUFFER = 3,
	//! The string heap and decoder of an FSST vector.
	FSST_BUFFER = 4,
	//! The field vectors of a STRUCT vector.
	STRUCT_BUFFER = 5,
	//! The child vector of a LIST or MAP vector.
	LIST_BUFFER = 6,
	//! A pinned block that strings point into.
	MANAGED_BUFFER = 7,
	//! The preallocated storage of a vector cache.
	OPAQUE_BUFFER = 8,
	//! The child vector of an ARRAY vector.
	ARRAY_BUFFER = 9
};

enum class VectorAuxiliaryDataType : uint8_t { ARROW_AUXILIARY = 0 };

//! Data attached to a buffer so that it lives as long as the buffer (Arrow interchange
//! keeps the foreign arrays alive this way).
struct VectorAuxiliaryData {
	explicit VectorAuxiliaryData(VectorAuxiliaryDataType type_p) : type(type_p) {
	}
	virtual ~VectorAuxiliaryData() {
	}

	VectorAuxiliaryDataType type;

	template <class TARGET>
	TARGET &Cast() {
		return reinterpret_cast<TARGET &>(*this);
	}
	template <class TARGET>
	const TARGET &Cast() const {
		return reinterpret_cast<const TARGET &>(*this);
	}
};

//! The memory behind vectors. Vectors keep no memory of their own: they hold buffers
//! through shared pointers (atomic reference counts), so referencing and slicing copy
//! pointers instead of values, and a buffer lives as long as any vector, view or cache
//! holds it. Buffers take no locks; writes into shared buffers are the writer's to
//! coordinate.
class VectorBuffer {
public:
	explicit VectorBuffer(VectorBufferType type = VectorBufferType::STANDARD_BUFFER) : buffer_type(type) {
	}
	//! A standard buffer owning a new block of data_size bytes from the default allocator
	//! (no block for size 0).
	explicit VectorBuffer(idx_t data_size);
	virtual ~VectorBuffer() {
	}

	//! The pointer of the owned block, null when there is none.
	data_ptr_t GetData() {
		return data.get();
	}
	//! Replaces the owned block (the old one is freed through its allocator); new_data was
	//! allocated by allocator.
	void SetData(AllocatedData &&new_data, Allocator &allocator) {
		data = std::move(new_data);
		data_allocator = &allocator;
	}
	VectorBufferType GetBufferType() const {
		return buffer_type;
	}
	VectorAuxiliaryData *GetAuxiliaryData() {
		return aux_data.get();
	}
	//! Takes ownership; the previous auxiliary data is destroyed.
	void SetAuxiliaryData(unique_ptr<VectorAuxiliaryData> aux_data_p) {
		aux_data = std::move(aux_data_p);
	}
	//! Takes the other buffer's auxiliary data, leaving it without any.
	void MoveAuxiliaryData(VectorBuffer &source_buffer) {
		aux_data = std::move(source_buffer.aux_data);
	}
	//! The allocator of the owned block, null without a block.
	virtual optional_ptr<Allocator> GetAllocator() const;

	//! capacity values of the physical type in one block; no block for width 0 or capacity 0.
	static shared_ptr<VectorBuffer> CreateStandardVector(PhysicalType type,
	                                                     idx_t capacity = DEFAULT_VECTOR_CAPACITY);
	static shared_ptr<VectorBuffer> CreateStandardVector(const LogicalType &type,
	                                                     idx_t capacity = DEFAULT_VECTOR_CAPACITY);
	//! Room for one value of the physical type; no block for width 0.
	static shared_ptr<VectorBuffer> CreateConstantVector(PhysicalType type);
	static shared_ptr<VectorBuffer> CreateConstantVector(const LogicalType &type);

	//! Downcast to the class of the buffer's kind. Requires: the buffer is of that kind.
	template <class TARGET>
	TARGET &Cast() {
		return reinterpret_cast<TARGET &>(*this);
	}
	template <class TARGET>
	const TARGET &Cast() const {
		return reinterpret_cast<const TARGET &>(*this);
	}

protected:
	VectorBufferType buffer_type;
	unique_ptr<VectorAuxiliaryData> aux_data;
	AllocatedData data;
	//! The allocator that made data (AllocatedData does not expose it).
	optional_ptr<Allocator> data_allocator;
};

//! The buffer of a dictionary vector: the selection that maps its rows onto the child, and
//! what consumers need to recognise a dictionary they have seen before.
class DictionaryBuffer : public VectorBuffer {
public:
	explicit DictionaryBuffer(const SelectionVector &sel)
	    : VectorBuffer(VectorBufferType::DICTIONARY_BUFFER), sel_vector(sel) {
	}
	explicit DictionaryBuffer(shared_ptr<SelectionData> data)
	    : VectorBuffer(VectorBufferType::DICTIONARY_BUFFER), sel_vector(std::move(data)) {
	}

	const SelectionVector &GetSelVector() const {
		return sel_vector;
	}
	SelectionVector &GetSelVector() {
		return sel_vector;
	}
	void SetSelVector(const SelectionVector &vector) {
		sel_vector.Initialize(vector);
	}
	const optional_idx &GetDictionarySize() const {
		return dictionary_size;
	}
	void SetDictionarySize(optional_idx size) {
		dictionary_size = size;
	}
	const std::string &GetDictionaryId() const {
		return dictionary_id;
	}
	void SetDictionaryId(std::string id) {
		dictionary_id = std::move(id);
	}

private:
	SelectionVector sel_vector;
	optional_idx dictionary_size;
	std::string dictionary_id;
};

//! The string heap of a VARCHAR vector, plus the other buffers its strings point into.
class VectorStringBuffer : public VectorBuffer {
public:
	VectorStringBuffer();
	explicit VectorStringBuffer(Allocator &allocator);
	explicit VectorStringBuffer(VectorBufferType type);

	string_t AddString(const char *data, idx_t len) {
		return heap.AddString(data, len);
	}
	string_t AddString(string_t data) {
		return heap.AddString(data);
	}
	string_t AddBlob(string_t data) {
		return heap.AddBlob(data.GetData(), data.GetSize());
	}
	string_t EmptyString(idx_t len) {
		return heap.EmptyString(len);
	}
	//! Keeps another buffer alive as long as this one.
	void AddHeapReference(shared_ptr<VectorBuffer> heap_p) {
		references.push_back(std::move(heap_p));
	}
	StringHeap &GetStringHeap() {
		return heap;
	}
	const vector<shared_ptr<VectorBuffer>> &GetReferences() const {
		return references;
	}

private:
	StringHeap heap;
	vector<shared_ptr<VectorBuffer>> references;
};

//! The string buffer of an FSST vector: compressed strings plus the shared decoder that
//! expands them and scratch space for decompressing one string.
class VectorFSSTStringBuffer : public VectorStringBuffer {
public:
	VectorFSSTStringBuffer();

	//! Shares the decoder and sizes the scratch space for strings of up to
	//! string_block_limit bytes.
	void AddDecoder(shared_ptr<void> &fsst_decoder_p, idx_t string_block_limit) {
		fsst_decoder = fsst_decoder_p;
		decompress_buffer.resize(string_block_limit + 1);
	}
	void *GetDecoder() {
		return fsst_decoder.get();
	}
	vector<unsigned char> &GetDecompressBuffer() {
		return decompress_buffer;
	}
	void SetCount(idx_t count_p) {
		count = count_p;
	}
	idx_t GetCount() const {
		return count;
	}

private:
	shared_ptr<void> fsst_decoder;
	idx_t count = 0;
	vector<unsigned char> decompress_buffer;
};

//! The field vectors of a STRUCT vector, one per field in field order, owned by the buffer.
class VectorStructBuffer : public VectorBuffer {
public:
	VectorStructBuffer();
	VectorStructBuffer(const LogicalType &struct_type, idx_t capacity = DEFAULT_VECTOR_CAPACITY);
	//! Each field of the struct vector, sliced by the selection for count rows.
	VectorStructBuffer(Vector &other, const SelectionVector &sel, idx_t count);
	~VectorStructBuffer() override;

	const vector<unique_ptr<Vector>> &GetChildren() const {
		return children;
	}
	vector<unique_ptr<Vector>> &GetChildren() {
		return children;
	}

private:
	vector<unique_ptr<Vector>> children;
};

//! The child storage of a LIST or MAP vector: the child vector, the child rows allocated
//! (capacity) and the child rows in use (size), always appended at the end.
class VectorListBuffer : public VectorBuffer {
public:
	VectorListBuffer(unique_ptr<Vector> vector, idx_t initial_capacity = DEFAULT_VECTOR_CAPACITY);
	explicit VectorListBuffer(const LogicalType &list_type, idx_t initial_capacity = DEFAULT_VECTOR_CAPACITY);
	~VectorListBuffer() override;

	Vector &GetChild() {
		return *child;
	}
	idx_t GetCapacity() const {
		return capacity;
	}
	idx_t GetSize() const {
		return size;
	}
	//! Grows the child to the next power of two of to_reserve rows (keeping its rows).
	//! Throws OutOfRangeException beyond 2^37 child rows.
	void Reserve(idx_t to_reserve);
	//! Appends source rows [source_offset, source_size) behind the rows in use.
	void Append(const Vector &to_append, idx_t to_append_size, idx_t source_offset = 0);
	void Append(const Vector &to_append, const SelectionVector &sel, idx_t to_append_size, idx_t source_offset = 0);
	//! Writes the value into the child row behind the rows in use (through Vector::SetValue),
	//! doubling the capacity until it fits.
	void PushBack(const Value &insert);
	//! Store their argument and nothing else: the child is not resized.
	void SetCapacity(idx_t new_capacity) {
		capacity = new_capacity;
	}
	void SetSize(idx_t new_size) {
		size = new_size;
	}

private:
	unique_ptr<Vector> child;
	idx_t capacity = 0;
	idx_t size = 0;
};

//! The child storage of an ARRAY vector: row r owns child rows r * array_size up to
//! r * array_size + array_size - 1.
class VectorArrayBuffer : public VectorBuffer {
public:
	VectorArrayBuffer(unique_ptr<Vector> child_vector, idx_t array_size, idx_t initial_capacity);
	explicit VectorArrayBuffer(const LogicalType &array_type, idx_t initial = DEFAULT_VECTOR_CAPACITY);
	~VectorArrayBuffer() override;

	Vector &GetChild() {
		return *child;
	}
	idx_t GetArraySize() const {
		return array_size;
	}
	//! The child rows the buffer provides: rows * array size.
	idx_t GetChildSize() const {
		return size * array_size;
	}

private:
	unique_ptr<Vector> child;
	idx_t array_size = 0;
	idx_t size = 0;
};

//! Keeps a block of the buffer manager pinned while strings of a vector point into it.
class ManagedVectorBuffer : public VectorBuffer {
public:
	explicit ManagedVectorBuffer(BufferHandle handle);
	~ManagedVectorBuffer() override;

	const BufferHandle &GetHandle() const {
		return handle;
	}

private:
	BufferHandle handle;
};

} // namespace vellum
