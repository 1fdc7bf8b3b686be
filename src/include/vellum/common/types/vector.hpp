#pragma once

#include "vellum/common/constants.hpp"
#include "vellum/common/optional_idx.hpp"
#include "vellum/common/optional_ptr.hpp"
#include "vellum/common/shared_ptr.hpp"
#include "vellum/common/typedefs.hpp"
#include "vellum/common/types.hpp"
#include "vellum/common/types/list_entry.hpp"
#include "vellum/common/types/selection_vector.hpp"
#include "vellum/common/types/string_type.hpp"
#include "vellum/common/types/validity_mask.hpp"
#include "vellum/common/types/vector_buffer.hpp"
#include "vellum/common/unique_ptr.hpp"
#include "vellum/common/vector.hpp"

#include <string>
#include <unordered_map>

namespace vellum {

class Value;
class VectorCache;
class VectorChildBuffer;
struct RecursiveUnifiedVectorFormat;
struct ResizeInfo;
struct SelCache;
struct UnifiedVectorFormat;

// The native types whose typed access to vector data is checked (see VectorStorageType).
struct bignum_t;
struct date_t;
struct dtime_t;
struct dtime_ns_t;
struct dtime_tz_t;
struct hugeint_t;
struct interval_t;
struct timestamp_t;
struct timestamp_sec_t;
struct timestamp_ms_t;
struct timestamp_ns_t;
struct timestamp_tz_t;
struct uhugeint_t;

//! The layout of a vector's rows. Stored in one byte.
enum class VectorType : uint8_t {
	//! One value per row in data, one validity bit per row.
	FLAT_VECTOR = 0,
	//! FSST-compressed strings, decoded through the auxiliary FSST buffer.
	FSST_VECTOR = 1,
	//! One value in data stands for every row; bit 0 of the validity says whether it is NULL.
	CONSTANT_VECTOR = 2,
	//! A selection over a child vector (the dictionary).
	DICTIONARY_VECTOR = 3,
	//! start + increment * row, stored as three numbers in the buffer.
	SEQUENCE_VECTOR = 4
};

//! "FLAT", "FSST", "CONSTANT", "DICTIONARY", "SEQUENCE", or "UNKNOWN" for any other value.
std::string VectorTypeToString(VectorType type);

//! The physical types a native C++ type may read from a vector. Types not listed here
//! (opaque aggregate states and the like) are not checked.
template <class T>
struct VectorStorageType {
	static constexpr bool CHECKED = false;
	static constexpr PhysicalType TYPE = PhysicalType::INVALID;
	static constexpr PhysicalType ALTERNATIVE = PhysicalType::INVALID;
};

#define VELLUM_VECTOR_STORAGE_TYPE(NATIVE, PHYSICAL, ALSO)                                                             \
	template <>                                                                                                        \
	struct VectorStorageType<NATIVE> {                                                                                 \
		static constexpr bool CHECKED = true;                                                                          \
		static constexpr PhysicalType TYPE = PhysicalType::PHYSICAL;                                                   \
		static constexpr PhysicalType ALTERNATIVE = PhysicalType::ALSO;                                                \
	}

VELLUM_VECTOR_STORAGE_TYPE(bool, BOOL, BOOL);
VELLUM_VECTOR_STORAGE_TYPE(int8_t, INT8, BOOL);
VELLUM_VECTOR_STORAGE_TYPE(uint8_t, UINT8, BOOL);
VELLUM_VECTOR_STORAGE_TYPE(int16_t, INT16, INT16);
VELLUM_VECTOR_STORAGE_TYPE(uint16_t, UINT16, UINT16);
VELLUM_VECTOR_STORAGE_TYPE(int32_t, INT32, INT32);
VELLUM_VECTOR_STORAGE_TYPE(date_t, INT32, INT32);
VELLUM_VECTOR_STORAGE_TYPE(uint32_t, UINT32, UINT32);
VELLUM_VECTOR_STORAGE_TYPE(int64_t, INT64, INT64);
VELLUM_VECTOR_STORAGE_TYPE(timestamp_t, INT64, INT64);
VELLUM_VECTOR_STORAGE_TYPE(timestamp_sec_t, INT64, INT64);
VELLUM_VECTOR_STORAGE_TYPE(timestamp_ms_t, INT64, INT64);
VELLUM_VECTOR_STORAGE_TYPE(timestamp_ns_t, INT64, INT64);
VELLUM_VECTOR_STORAGE_TYPE(timestamp_tz_t, INT64, INT64);
VELLUM_VECTOR_STORAGE_TYPE(dtime_t, INT64, INT64);
VELLUM_VECTOR_STORAGE_TYPE(dtime_ns_t, INT64, INT64);
VELLUM_VECTOR_STORAGE_TYPE(dtime_tz_t, INT64, INT64);
VELLUM_VECTOR_STORAGE_TYPE(uint64_t, UINT64, UINT64);
VELLUM_VECTOR_STORAGE_TYPE(float, FLOAT, FLOAT);
VELLUM_VECTOR_STORAGE_TYPE(double, DOUBLE, DOUBLE);
VELLUM_VECTOR_STORAGE_TYPE(hugeint_t, INT128, INT128);
VELLUM_VECTOR_STORAGE_TYPE(uhugeint_t, UINT128, UINT128);
VELLUM_VECTOR_STORAGE_TYPE(interval_t, INTERVAL, INTERVAL);
VELLUM_VECTOR_STORAGE_TYPE(list_entry_t, LIST, LIST);
VELLUM_VECTOR_STORAGE_TYPE(string_t, VARCHAR, VARCHAR);
VELLUM_VECTOR_STORAGE_TYPE(bignum_t, VARCHAR, VARCHAR);

#undef VELLUM_VECTOR_STORAGE_TYPE

//! Pointers (to aggregate states, rows, ...) are stored as 64-bit unsigned integers.
template <class T>
struct VectorStorageType<T *> {
	static constexpr bool CHECKED = true;
	static constexpr PhysicalType TYPE = PhysicalType::UINT64;
	static constexpr PhysicalType ALTERNATIVE = PhysicalType::UINT64;
};

//! Raise the typed-access errors; out of line so that the checks stay small.
[[noreturn]] void ThrowVectorTypeMismatch(PhysicalType expected, PhysicalType found);
[[noreturn]] void ThrowUnifiedFormatTypeMismatch(PhysicalType expected, PhysicalType found);
[[noreturn]] void ThrowNonFlatVector();
[[noreturn]] void ThrowNonDictionaryVector();

//! One vector (or nested child) whose storage a resize touches.
struct ResizeInfo {
	ResizeInfo(Vector &vec_p, data_ptr_t data_p, optional_ptr<VectorBuffer> buffer_p, idx_t multiplier_p)
	    : vec(vec_p), data(data_p), buffer(buffer_p), multiplier(multiplier_p) {
	}

	Vector &vec;
	//! Null for vectors without values of their own (STRUCT and ARRAY parents).
	data_ptr_t data;
	optional_ptr<VectorBuffer> buffer;
	//! Rows of this vector per row of the resized vector.
	idx_t multiplier;
};

//! A column of values of one logical type, normally up to DEFAULT_VECTOR_CAPACITY rows.
//!
//! The vector is a small handle: a data pointer, a validity mask and shared pointers to the
//! buffers that hold the memory, so vectors reference, slice and flatten each other by
//! sharing buffers instead of copying values; a write into shared storage is seen by every
//! holder. Not synchronised: one thread uses a vector at a time, while vectors that share
//! buffers may live on different threads (only the reference counts change concurrently).
class Vector {
	friend struct ConstantVector;
	friend struct DictionaryVector;
	friend struct FlatVector;
	friend struct FSSTVector;
	friend struct ListVector;
	friend struct SequenceVector;
	friend struct StringVector;
	friend struct StructVector;
	friend struct UnionVector;
	friend class VectorCacheBuffer;
	friend class VectorListBuffer;
	friend struct VectorOperations;

public:
	//! A flat vector over memory the caller keeps alive (or over nothing, for a null pointer).
	//! Throws InternalException for a non-null pointer with an INVALID or UNKNOWN type.
	Vector(LogicalType type, data_ptr_t dataptr);
	//! A flat vector whose validity has the given capacity; with create_data it gets storage
	//! for capacity rows (zeroed with zero_data).
	Vector(LogicalType type, bool create_data, bool zero_data, idx_t capacity = DEFAULT_VECTOR_CAPACITY);
	//! A flat vector with storage for capacity rows.
	explicit Vector(LogicalType type, idx_t capacity = DEFAULT_VECTOR_CAPACITY);
	//! A view of the other vector (Reference).
	explicit Vector(Vector &other);
	//! The other vector sliced by the selection for count rows.
	Vector(Vector &other, const SelectionVector &sel, idx_t count);
	//! Rows [offset, end) of the other vector.
	Vector(Vector &other, idx_t offset, idx_t end);
	//! A writable flat vector over the cache's storage.
	explicit Vector(const VectorCache &cache);
	//! A CONSTANT vector of the value's type holding the value (Reference with a value).
	explicit Vector(const Value &value);
	//! Takes over every member. The source keeps its data and validity pointers but holds no
	//! buffer any more: it may only be destroyed or re-initialised.
	Vector(Vector &&other) noexcept;
	Vector(const Vector &) = delete;
	Vector &operator=(const Vector &) = delete;

public:
	//! Makes this vector a view of the other: same layout, data, validity and buffers, under
	//! this vector's own logical type. Throws InternalException when the type ids differ.
	void Reference(const Vector &other);
	//! Takes the other vector's type, then references it.
	void ReferenceAndSetType(const Vector &other);
	//! Makes the vector a CONSTANT vector holding the value, in buffers of its own; its type
	//! stays. Throws InternalException when the value's type id is not the vector's.
	void Reference(const Value &value);
	//! Shares the other vector's layout, data and buffers under this vector's logical type.
	void Reinterpret(const Vector &other);
	//! Turns the vector back into an empty writable flat vector over the cache's storage.
	void ResetFromCache(const VectorCache &cache);

	//! Gives the vector fresh storage of its own for capacity rows (nested buffers included).
	void Initialize(bool zero_data = false, idx_t capacity = DEFAULT_VECTOR_CAPACITY);

	//! Applies a selection in place: row i afterwards reads what row sel[i] held.
	void Slice(const SelectionVector &sel, idx_t count);
	//! The same, sharing merged dictionary selections among the vectors of one pass.
	void Slice(const SelectionVector &sel, idx_t count, SelCache &cache);
	//! References the other vector, then slices.
	void Slice(const Vector &other, const SelectionVector &sel, idx_t count);
	//! Becomes rows [offset, end) of the other vector without copying values.
	void Slice(const Vector &other, idx_t offset, idx_t end);
	//! Slices and records the dictionary size.
	void Dictionary(idx_t dictionary_size, const SelectionVector &sel, idx_t count);
	//! Slices over the given dictionary, whose string hashes are then cached once for every
	//! vector built over it.
	void Dictionary(Vector &dict, idx_t dictionary_size, const SelectionVector &sel, idx_t count);

	//! Makes the vector flat for count rows (nested children included).
	void Flatten(idx_t count);
	//! Makes an FSST or sequence vector flat for the selected rows.
	void Flatten(const SelectionVector &sel, idx_t count);
	//! Fills the read-only view of count rows; may flatten the vector or its dictionary child.
	void ToUnifiedFormat(idx_t count, UnifiedVectorFormat &format);
	//! The view of the vector and, recursively, of its children.
	static void RecursiveToUnifiedFormat(Vector &input, idx_t count, RecursiveUnifiedVectorFormat &data);

	//! Turns the vector into the sequence start + increment * row for count rows.
	void Sequence(int64_t start, int64_t increment, idx_t count);
	//! Grows data and validity of the vector and its nested children, keeping current_size rows.
	void Resize(idx_t current_size, idx_t new_size);
	//! Appends this vector and the nested children a resize touches.
	void FindResizeInfos(vector<ResizeInfo> &resize_infos, idx_t multiplier);
	//! Bytes of row storage for cardinality rows, nested children included (validity and
	//! string heaps are not counted).
	idx_t GetAllocationSize(idx_t cardinality) const;

	//! Changes the layout tag and drops what the new layout cannot use.
	void SetVectorType(VectorType vector_type);

	//! The row as a Value, for any layout and type; the value's type carries the vector
	//! type's alias. The row is not checked against the vector's size. Throws
	//! InternalException for vector types and logical types without a value form.
	Value GetValue(idx_t index) const;
	static Value GetValue(const Vector &vector, idx_t index);
	//! GetValue without taking over the alias.
	static Value GetValueInternal(const Vector &vector, idx_t index);
	//! Writes the value into the row (row 0 of a CONSTANT vector; through a dictionary into
	//! the shared child row). A value of another type is cast to the vector's type first,
	//! raising the cast's error. Nested values append their elements to list children.
	void SetValue(idx_t index, const Value &value);

	//! A hook that producers call on a complete vector; it checks nothing.
	void Verify(idx_t /*count*/) {
	}
	//! Turns a flat vector into an equivalent dictionary vector over a dictionary twice its
	//! size (every row twice, in reverse order, the unused copies NULL) with a new random
	//! dictionary id, so that kernels meet the dictionary layout. Other layouts are unchanged.
	static void DebugTransformToDictionary(Vector &vector, idx_t count);

	//! Debugging text: layout, type, count and the values of the first count rows.
	std::string ToString(idx_t count) const;
	//! Debugging text without a row count: only a CONSTANT vector shows its value.
	std::string ToString() const;
	//! The matching ToString text, printed as one line on standard error.
	void Print(idx_t count) const;
	void Print() const;

	inline VectorType GetVectorType() const {
		return vector_type;
	}
	inline const LogicalType &GetType() const {
		return type;
	}
	inline data_ptr_t GetData() {
		return data;
	}
	inline const_data_ptr_t GetData() const {
		return data;
	}
	inline const shared_ptr<VectorBuffer> &GetBuffer() const {
		return buffer;
	}
	inline const shared_ptr<VectorBuffer> &GetAuxiliary() const {
		return auxiliary;
	}
	inline void SetAuxiliary(shared_ptr<VectorBuffer> new_buffer) {
		auxiliary = std::move(new_buffer);
	}

protected:
	//! The layout.
	VectorType vector_type;
	//! Its physical type decides the width and meaning of data.
	LogicalType type;
	//! The row data, or null (always null for STRUCT and ARRAY vectors).
	data_ptr_t data;
	ValidityMask validity;
	//! The main buffer: values, a dictionary's selection or a sequence's parameters.
	shared_ptr<VectorBuffer> buffer;
	//! String heap, nested children, a dictionary's child or FSST state.
	shared_ptr<VectorBuffer> auxiliary;
	//! The cached hashes of a string dictionary's rows.
	shared_ptr<VectorChildBuffer> cached_hashes;
};

//! A buffer that holds one vector by value: the child of a dictionary vector, or the cached
//! hashes of a dictionary. Holders of the buffer keep the vector and what it holds alive.
class VectorChildBuffer : public VectorBuffer {
public:
	explicit VectorChildBuffer(Vector vector)
	    : VectorBuffer(VectorBufferType::VECTOR_CHILD_BUFFER), data(std::move(vector)) {
	}

	Vector data;
};

//! A read-only view of any vector: a data pointer, a selection mapping each row to a
//! position in the data, and the validity indexed by that position. Serves flat, constant
//! and dictionary vectors alike without copying values; valid while the vector is unchanged.
struct UnifiedVectorFormat {
	UnifiedVectorFormat();
	//! Takes over the view; a selection that pointed at the source's owned selection points
	//! at this format's own afterwards. The source is left empty.
	UnifiedVectorFormat(UnifiedVectorFormat &&other) noexcept;
	UnifiedVectorFormat &operator=(UnifiedVectorFormat &&other) noexcept;
	UnifiedVectorFormat(const UnifiedVectorFormat &) = delete;
	UnifiedVectorFormat &operator=(const UnifiedVectorFormat &) = delete;

	const SelectionVector *sel;
	data_ptr_t data;
	ValidityMask validity;
	//! A selection of the format's own, when the vector had none to lend.
	SelectionVector owned_sel;
	PhysicalType physical_type;

	template <class T>
	void VerifyVectorType() const {
		using STORAGE = VectorStorageType<T>;
		if (STORAGE::CHECKED && physical_type != STORAGE::TYPE && physical_type != STORAGE::ALTERNATIVE) {
			ThrowUnifiedFormatTypeMismatch(STORAGE::TYPE, physical_type);
		}
	}
	template <class T>
	static inline const T *GetData(const UnifiedVectorFormat &format) {
		format.VerifyVectorType<T>();
		return reinterpret_cast<const T *>(format.data);
	}
	template <class T>
	static inline T *GetDataNoConst(UnifiedVectorFormat &format) {
		format.VerifyVectorType<T>();
		return reinterpret_cast<T *>(format.data);
	}
};

//! The unified view of a vector together with those of its descendants: one child for LIST
//! and ARRAY, one per field for STRUCT.
struct RecursiveUnifiedVectorFormat {
	UnifiedVectorFormat unified;
	vector<RecursiveUnifiedVectorFormat> children;
	LogicalType logical_type;
};

//! Lets the columns of one chunk that share a dictionary selection share one merged
//! selection when they are sliced. Keys are storage addresses, so a cache lives for one
//! slicing pass only.
struct SelCache {
	std::unordered_map<sel_t *, shared_ptr<VectorBuffer>> cache;
};

//! Static operations on constant vectors.
struct ConstantVector {
	//! 2048 zeros: the selection that reads a constant's one value for every row.
	static const sel_t ZERO_VECTOR[DEFAULT_VECTOR_CAPACITY];

	//! Throws InternalException unless the vector's physical type stores T.
	template <class T>
	static inline void VerifyVectorType(const Vector &vector) {
		using STORAGE = VectorStorageType<T>;
		auto physical_type = vector.GetType().InternalType();
		if (STORAGE::CHECKED && physical_type != STORAGE::TYPE && physical_type != STORAGE::ALTERNATIVE) {
			ThrowVectorTypeMismatch(STORAGE::TYPE, physical_type);
		}
	}
	static inline const_data_ptr_t GetData(const Vector &vector) {
		return vector.data;
	}
	static inline data_ptr_t GetData(Vector &vector) {
		return vector.data;
	}
	template <class T>
	static inline const T *GetData(const Vector &vector) {
		VerifyVectorType<T>(vector);
		return reinterpret_cast<const T *>(vector.data);
	}
	template <class T>
	static inline T *GetData(Vector &vector) {
		VerifyVectorType<T>(vector);
		return reinterpret_cast<T *>(vector.data);
	}
	static inline bool IsNull(const Vector &vector) {
		return !vector.validity.RowIsValid(0);
	}
	//! Marks the constant NULL or valid; NULL propagates into STRUCT and ARRAY children.
	static void SetNull(Vector &vector, bool is_null);
	static inline ValidityMask &Validity(Vector &vector) {
		return vector.validity;
	}
	static inline const ValidityMask &Validity(const Vector &vector) {
		return vector.validity;
	}
	//! The process-wide all-zero selection of 2048 entries.
	static const SelectionVector *ZeroSelectionVector();
	//! The selection that reads row 0 count times: the process-wide one up to 2048 rows,
	//! otherwise owned_sel filled with count zeros.
	static const SelectionVector *ZeroSelectionVector(idx_t count, SelectionVector &owned_sel);
	//! Makes vector a constant holding the source's row at position (of count rows).
	static void Reference(Vector &vector, Vector &source, idx_t position, idx_t count);
};

//! Static operations on flat vectors.
struct FlatVector {
	//! Throws InternalException "Operation requires a flat vector ..." for any other layout.
	static inline void VerifyFlatVector(const Vector &vector) {
		if (vector.GetVectorType() != VectorType::FLAT_VECTOR) {
			ThrowNonFlatVector();
		}
	}
	static inline const_data_ptr_t GetData(const Vector &vector) {
		return ConstantVector::GetData(vector);
	}
	static inline data_ptr_t GetData(Vector &vector) {
		return ConstantVector::GetData(vector);
	}
	template <class T>
	static inline const T *GetData(const Vector &vector) {
		ConstantVector::VerifyVectorType<T>(vector);
		VerifyFlatVector(vector);
		return reinterpret_cast<const T *>(vector.data);
	}
	template <class T>
	static inline T *GetData(Vector &vector) {
		ConstantVector::VerifyVectorType<T>(vector);
		VerifyFlatVector(vector);
		return reinterpret_cast<T *>(vector.data);
	}
	static inline ValidityMask &Validity(Vector &vector) {
		VerifyFlatVector(vector);
		return vector.validity;
	}
	static inline const ValidityMask &Validity(const Vector &vector) {
		VerifyFlatVector(vector);
		return vector.validity;
	}
	//! Points a flat vector at values that the caller keeps alive; its buffers are kept.
	static inline void SetData(Vector &vector, data_ptr_t data) {
		VerifyFlatVector(vector);
		vector.data = data;
	}
	//! The vector's validity becomes a share of new_validity (no bits are copied).
	static inline void SetValidity(Vector &vector, const ValidityMask &new_validity) {
		VerifyFlatVector(vector);
		vector.validity.Initialize(new_validity);
	}
	static inline bool IsNull(const Vector &vector, idx_t row) {
		return !vector.validity.RowIsValid(row);
	}
	//! Marks a row NULL or valid; NULL propagates into STRUCT and ARRAY children.
	static void SetNull(Vector &vector, idx_t row, bool is_null);
	//! The process-wide identity selection (no index array).
	static const SelectionVector *IncrementalSelectionVector();
};

//! Static operations on dictionary vectors: a selection (in the DictionaryBuffer) over a
//! child vector (in a VectorChildBuffer). Each raises "Operation requires a dictionary
//! vector ..." on other layouts.
struct DictionaryVector {
	static inline void VerifyDictionary(const Vector &vector) {
		if (vector.GetVectorType() != VectorType::DICTIONARY_VECTOR) {
			ThrowNonDictionaryVector();
		}
	}
	static inline const SelectionVector &SelVector(const Vector &vector) {
		VerifyDictionary(vector);
		return vector.buffer->Cast<DictionaryBuffer>().GetSelVector();
	}
	static inline SelectionVector &SelVector(Vector &vector) {
		VerifyDictionary(vector);
		return vector.buffer->Cast<DictionaryBuffer>().GetSelVector();
	}
	static inline const Vector &Child(const Vector &vector) {
		VerifyDictionary(vector);
		return vector.auxiliary->Cast<VectorChildBuffer>().data;
	}
	static inline Vector &Child(Vector &vector) {
		VerifyDictionary(vector);
		return vector.auxiliary->Cast<VectorChildBuffer>().data;
	}
	static inline optional_idx DictionarySize(const Vector &vector) {
		VerifyDictionary(vector);
		return vector.buffer->Cast<DictionaryBuffer>().GetDictionarySize();
	}
	static inline const std::string &DictionaryId(const Vector &vector) {
		VerifyDictionary(vector);
		return vector.buffer->Cast<DictionaryBuffer>().GetDictionaryId();
	}
	static inline void SetDictionaryId(Vector &vector, std::string new_id) {
		VerifyDictionary(vector);
		vector.buffer->Cast<DictionaryBuffer>().SetDictionaryId(std::move(new_id));
	}
	//! The hashes of the dictionary's rows, computed on first use and kept with the
	//! dictionary. Requires: the child has a hash cache, and a dictionary size when the hashes
	//! are not computed yet.
	static const Vector &GetCachedHashes(Vector &input);
};

//! Adding strings to VARCHAR vectors so that their bytes live exactly as long as the
//! vector's buffers. Strings of up to 12 bytes never touch a heap.
struct StringVector {
	//! The vector's string buffer, created on first use. Throws InternalException unless the
	//! physical type is VARCHAR.
	static VectorStringBuffer &GetStringBuffer(Vector &vector);
	static string_t AddString(Vector &vector, const char *data, idx_t len);
	static string_t AddString(Vector &vector, const char *data);
	static string_t AddString(Vector &vector, string_t data);
	static string_t AddString(Vector &vector, const std::string &data);
	static string_t AddStringOrBlob(Vector &vector, const char *data, idx_t len);
	static string_t AddStringOrBlob(Vector &vector, string_t data);
	//! A writable string of that length; the caller writes it and calls string_t::Finalize.
	static string_t EmptyString(Vector &vector, idx_t len);
	//! Keeps a pinned block alive with the vector.
	static void AddHandle(Vector &vector, BufferHandle handle);
	//! Keeps a buffer alive with the vector.
	static void AddBuffer(Vector &vector, shared_ptr<VectorBuffer> buffer);
	//! Keeps the other vector's strings alive with this vector (no copy).
	static void AddHeapReference(Vector &vector, Vector &other);
};

//! Strings compressed with FSST, decompressed only when a consumer reads them.
struct FSSTVector {
	//! Shares the decoder and sizes the decompression buffer for strings of up to
	//! string_block_limit bytes.
	static void RegisterDecoder(Vector &vector, shared_ptr<void> &fsst_decoder, const idx_t string_block_limit);
	static void *GetDecoder(const Vector &vector);
	static vector<unsigned char> &GetDecompressBuffer(const Vector &vector);
	static string_t AddCompressedString(Vector &vector, string_t data);
	static string_t AddCompressedString(Vector &vector, const char *data, idx_t len);
	static void SetCount(Vector &vector, idx_t count);
	static idx_t GetCount(Vector &vector);
	//! Decompresses copy_count source rows (read through sel when given) into consecutive
	//! rows of the flat VARCHAR destination, whose validity is already set.
	static void DecompressVector(const Vector &src, Vector &dst, idx_t src_offset, idx_t dst_offset, idx_t copy_count,
	                             const SelectionVector *sel = nullptr);
};

//! Whether the children of a run of list rows are one shared or one consecutive range.
struct ConsecutiveChildListInfo {
	ConsecutiveChildListInfo() : is_constant(true), needs_slicing(false), child_list_info(0, 0) {
	}
	bool is_constant;
	bool needs_slicing;
	list_entry_t child_list_info;
};

//! The child storage of LIST and MAP vectors. Read accessors look through dictionaries;
//! growth and appends work on the vector's own list buffer only.
struct ListVector {
	static const Vector &GetEntry(const Vector &vector);
	static Vector &GetEntry(Vector &vector);
	static idx_t GetListSize(const Vector &vector);
	//! Sets the child rows in use; neither grows the child nor checks the capacity.
	static void SetListSize(Vector &vector, idx_t size);
	static idx_t GetListCapacity(const Vector &vector);
	static void Reserve(Vector &vector, idx_t required_capacity);
	//! Appends source rows [source_offset, source_size) to the target's child.
	static void Append(Vector &target, const Vector &source, idx_t source_size, idx_t source_offset = 0);
	static void Append(Vector &target, const Vector &source, const SelectionVector &sel, idx_t source_size,
	                   idx_t source_offset = 0);
	//! Appends one element to the target's own child (cast to the child type; NULL marks the
	//! child row NULL), doubling the child capacity as needed. No dictionary is looked through.
	static void PushBack(Vector &target, const Value &insert);
	//! The vector shares the other vector's child storage (appends are seen by both).
	static void ReferenceEntry(Vector &vector, Vector &other);
	static ConsecutiveChildListInfo GetConsecutiveChildListInfo(Vector &list, idx_t offset, idx_t count);
	//! Fills sel with the child rows of the valid rows of the run, in order.
	static void GetConsecutiveChildSelVector(Vector &list, SelectionVector &sel, idx_t offset, idx_t count);
	//! Requires: result references the list's child. Slices and flattens it when the run's
	//! children are not one range.
	static void GetConsecutiveChildList(Vector &list, Vector &result, idx_t offset, idx_t count);
};

//! The child storage of ARRAY vectors.
struct ArrayVector {
	static const Vector &GetEntry(const Vector &vector);
	static Vector &GetEntry(Vector &vector);
	//! The child rows the array buffer provides.
	static idx_t GetTotalSize(const Vector &vector);
};

//! The field vectors of STRUCT (and UNION and VARIANT) vectors, addressed with the struct's
//! own row numbers.
struct StructVector {
	static const vector<unique_ptr<Vector>> &GetEntries(const Vector &vector);
	static vector<unique_ptr<Vector>> &GetEntries(Vector &vector);
};

enum class MapInvalidReason : uint8_t { VALID = 0, NULL_KEY = 1, DUPLICATE_KEY = 2, NOT_ALIGNED = 3, INVALID_PARAMS = 4 };

enum class UnionInvalidReason : uint8_t {
	VALID = 0,
	TAG_OUT_OF_RANGE = 1,
	NO_MEMBERS = 2,
	VALIDITY_OVERLAP = 3,
	TAG_MISMATCH = 4,
	NULL_TAG = 5
};

//! MAP vectors: LIST vectors of ("key", "value") structs.
struct MapVector {
	static const Vector &GetKeys(const Vector &vector);
	static Vector &GetKeys(Vector &vector);
	static const Vector &GetValues(const Vector &vector);
	static Vector &GetValues(Vector &vector);
	//! The first NULL or repeated key of the selected valid map rows, or VALID.
	static MapInvalidReason CheckMapValidity(Vector &map, idx_t count,
	                                         const SelectionVector &sel = *FlatVector::IncrementalSelectionVector());
	//! Raises the user-facing error of a reason (InvalidInputException); returns for VALID.
	static void EvalMapInvalidReason(MapInvalidReason reason);
	static void MapConversionVerify(Vector &vector, idx_t count);
};

//! UNION vectors: a STRUCT whose child 0 holds the tags and whose child i + 1 is member i.
struct UnionVector {
	static const Vector &GetTags(const Vector &vector);
	static Vector &GetTags(Vector &vector);
	static const Vector &GetMember(const Vector &vector, idx_t member_index);
	static Vector &GetMember(Vector &vector, idx_t member_index);
	//! False when the row's tag is NULL (tag is then untouched).
	static bool TryGetTag(const Vector &vector, idx_t index, uint8_t &tag);
	//! Makes every row of the union hold the given member.
	static void SetToMember(Vector &vector, uint8_t tag, Vector &member_vector, idx_t count, bool keep_tags_for_null);
	static UnionInvalidReason CheckUnionValidity(Vector &vector, idx_t count,
	                                             const SelectionVector &sel = *FlatVector::IncrementalSelectionVector());
};

//! Sequence vectors: start + increment * row.
struct SequenceVector {
	static void GetSequence(const Vector &vector, int64_t &start, int64_t &increment, int64_t &sequence_count);
	static void GetSequence(const Vector &vector, int64_t &start, int64_t &increment);
	//! start + increment * row, wrapping around the 64-bit range as the flattened rows do.
	static inline int64_t GetRow(int64_t start, int64_t increment, idx_t row) {
		return static_cast<int64_t>(static_cast<uint64_t>(start) +
		                            static_cast<uint64_t>(increment) * static_cast<uint64_t>(row));
	}
};

} // namespace vellum
