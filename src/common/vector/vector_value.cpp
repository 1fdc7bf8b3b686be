#include "vellum/common/exception.hpp"
#include "vellum/common/types.hpp"
#include "vellum/common/types/value.hpp"
#include "vellum/common/types/vector.hpp"
#include "vellum/storage/compression/fsst/fsst.hpp"

// Reading one row of a vector as a Value. Dictionaries and constants are resolved to the
// row that holds the data; STRUCT-like children are then read with the caller's row,
// because slicing and constant layouts are applied to them as well (resolving the row
// twice would read the wrong child row), while LIST, MAP and ARRAY children are read at
// absolute child rows.

namespace vellum {

namespace {

template <class T>
T ReadData(const Vector &vector, idx_t index) {
	return reinterpret_cast<const T *>(vector.GetData())[index];
}

string_t ReadString(const Vector &vector, idx_t index) {
	return ReadData<string_t>(vector, index);
}

Value ReadFSSTString(const Vector &vector, idx_t index) {
	if (vector.GetType().InternalType() != PhysicalType::VARCHAR) {
		throw InternalException("FSST Vector with non-string datatype found!");
	}
	auto compressed = ReadString(vector, index);
	auto &decompress_buffer = FSSTVector::GetDecompressBuffer(vector);
	auto decoder = reinterpret_cast<const vellum_fsst_decoder_t *>(FSSTVector::GetDecoder(vector));
	auto decompressed_length =
	    vellum_fsst_decompress(decoder, compressed.GetSize(), const_data_ptr_cast(compressed.GetData()),
	                           decompress_buffer.size(), decompress_buffer.data());
	// the buffer holds the longest string of the block; a longer result is cut at its end
	if (decompressed_length > decompress_buffer.size()) {
		decompressed_length = decompress_buffer.size();
	}
	auto bytes = reinterpret_cast<const char *>(decompress_buffer.data());
	switch (vector.GetType().id()) {
	case LogicalTypeId::VARCHAR:
		return Value(string_t(bytes, static_cast<uint32_t>(decompressed_length)));
	case LogicalTypeId::BLOB:
		return Value::BLOB(const_data_ptr_cast(bytes), decompressed_length);
	default:
		throw InternalException("Unsupported vector type for FSST vector");
	}
}

Value ReadDecimal(const Vector &vector, idx_t index) {
	auto &type = vector.GetType();
	auto width = DecimalType::GetWidth(type);
	auto scale = DecimalType::GetScale(type);
	switch (type.InternalType()) {
	case PhysicalType::INT16:
		return Value::DECIMAL(ReadData<int16_t>(vector, index), width, scale);
	case PhysicalType::INT32:
		return Value::DECIMAL(ReadData<int32_t>(vector, index), width, scale);
	case PhysicalType::INT64:
		return Value::DECIMAL(ReadData<int64_t>(vector, index), width, scale);
	case PhysicalType::INT128:
		return Value::DECIMAL(ReadData<hugeint_t>(vector, index), width, scale);
	default:
		throw InternalException("Physical type '%s' has a width bigger than 38, which is not supported",
		                        TypeIdToString(type.InternalType()));
	}
}

Value ReadEnum(const Vector &vector, idx_t index) {
	auto &type = vector.GetType();
	switch (type.InternalType()) {
	case PhysicalType::UINT8:
		return Value::ENUM(ReadData<uint8_t>(vector, index), type);
	case PhysicalType::UINT16:
		return Value::ENUM(ReadData<uint16_t>(vector, index), type);
	case PhysicalType::UINT32:
		return Value::ENUM(ReadData<uint32_t>(vector, index), type);
	default:
		throw InternalException("ENUM can only have unsigned integers as physical types");
	}
}

//! The elements of a LIST or MAP row: the child rows of its entry.
vector<Value> ReadListChildren(const Vector &source, idx_t index) {
	auto entry = ReadData<list_entry_t>(source, index);
	auto &child = ListVector::GetEntry(source);
	vector<Value> children;
	children.reserve(entry.length);
	for (idx_t child_row = entry.offset; child_row < entry.offset + entry.length; child_row++) {
		children.push_back(Vector::GetValue(child, child_row));
	}
	return children;
}

Value ReadArray(const Vector &source, idx_t index) {
	auto &type = source.GetType();
	auto array_size = ArrayType::GetSize(type);
	auto &child = ArrayVector::GetEntry(source);
	vector<Value> children;
	children.reserve(array_size);
	for (idx_t child_row = index * array_size; child_row < (index + 1) * array_size; child_row++) {
		children.push_back(Vector::GetValue(child, child_row));
	}
	return Value::ARRAY(ArrayType::GetChildType(type), std::move(children));
}

//! The fields of a STRUCT-like row, read at the caller's row.
vector<Value> ReadStructChildren(const Vector &source, idx_t row) {
	vector<Value> children;
	for (auto &entry : StructVector::GetEntries(source)) {
		children.push_back(Vector::GetValue(*entry, row));
	}
	return children;
}

Value ReadUnion(const Vector &vector, idx_t row) {
	uint8_t tag;
	if (!UnionVector::TryGetTag(vector, row, tag)) {
		return Value(vector.GetType());
	}
	auto value = Vector::GetValue(UnionVector::GetMember(vector, tag), row);
	return Value::UNION(UnionType::CopyMemberTypes(vector.GetType()), tag, std::move(value));
}

//! Row `index` of a vector whose layout is FLAT, FSST or CONSTANT (index 0 then); `row` is
//! the caller's row, with which STRUCT-like children are addressed.
Value ReadRow(const Vector &vector, idx_t index, idx_t row) {
	auto &type = vector.GetType();
	switch (type.id()) {
	case LogicalTypeId::BOOLEAN:
		return Value::BOOLEAN(ReadData<bool>(vector, index));
	case LogicalTypeId::TINYINT:
		return Value::TINYINT(ReadData<int8_t>(vector, index));
	case LogicalTypeId::SMALLINT:
		return Value::SMALLINT(ReadData<int16_t>(vector, index));
	case LogicalTypeId::INTEGER:
		return Value::INTEGER(ReadData<int32_t>(vector, index));
	case LogicalTypeId::BIGINT:
		return Value::BIGINT(ReadData<int64_t>(vector, index));
	case LogicalTypeId::UTINYINT:
		return Value::UTINYINT(ReadData<uint8_t>(vector, index));
	case LogicalTypeId::USMALLINT:
		return Value::USMALLINT(ReadData<uint16_t>(vector, index));
	case LogicalTypeId::UINTEGER:
		return Value::UINTEGER(ReadData<uint32_t>(vector, index));
	case LogicalTypeId::UBIGINT:
		return Value::UBIGINT(ReadData<uint64_t>(vector, index));
	case LogicalTypeId::HUGEINT:
		return Value::HUGEINT(ReadData<hugeint_t>(vector, index));
	case LogicalTypeId::UHUGEINT:
		return Value::UHUGEINT(ReadData<uhugeint_t>(vector, index));
	case LogicalTypeId::FLOAT:
		return Value::FLOAT(ReadData<float>(vector, index));
	case LogicalTypeId::DOUBLE:
		return Value::DOUBLE(ReadData<double>(vector, index));
	case LogicalTypeId::DATE:
		return Value::DATE(ReadData<date_t>(vector, index));
	case LogicalTypeId::TIME:
		return Value::TIME(ReadData<dtime_t>(vector, index));
	case LogicalTypeId::TIME_NS:
		return Value::TIME_NS(ReadData<dtime_ns_t>(vector, index));
	case LogicalTypeId::TIME_TZ:
		return Value::TIMETZ(ReadData<dtime_tz_t>(vector, index));
	case LogicalTypeId::TIMESTAMP:
		return Value::TIMESTAMP(ReadData<timestamp_t>(vector, index));
	case LogicalTypeId::TIMESTAMP_S:
		return Value::TIMESTAMPSEC(ReadData<timestamp_sec_t>(vector, index));
	case LogicalTypeId::TIMESTAMP_MS:
		return Value::TIMESTAMPMS(ReadData<timestamp_ms_t>(vector, index));
	case LogicalTypeId::TIMESTAMP_NS:
		return Value::TIMESTAMPNS(ReadData<timestamp_ns_t>(vector, index));
	case LogicalTypeId::TIMESTAMP_TZ:
		return Value::TIMESTAMPTZ(ReadData<timestamp_tz_t>(vector, index));
	case LogicalTypeId::INTERVAL:
		return Value::INTERVAL(ReadData<interval_t>(vector, index));
	case LogicalTypeId::UUID:
		return Value::UUID(ReadData<hugeint_t>(vector, index));
	case LogicalTypeId::POINTER:
		return Value::POINTER(static_cast<uintptr_t>(ReadData<uint64_t>(vector, index)));
	case LogicalTypeId::DECIMAL:
		return ReadDecimal(vector, index);
	case LogicalTypeId::ENUM:
		return ReadEnum(vector, index);
	case LogicalTypeId::VARCHAR:
		// the string constructor checks the bytes are valid UTF-8
		return Value(ReadString(vector, index));
	case LogicalTypeId::BLOB: {
		auto bytes = ReadString(vector, index);
		return Value::BLOB(const_data_ptr_cast(bytes.GetData()), bytes.GetSize());
	}
	case LogicalTypeId::BIT: {
		auto bytes = ReadString(vector, index);
		return Value::BIT(const_data_ptr_cast(bytes.GetData()), bytes.GetSize());
	}
	case LogicalTypeId::BIGNUM: {
		auto bytes = ReadString(vector, index);
		return Value::BIGNUM(const_data_ptr_cast(bytes.GetData()), bytes.GetSize());
	}
	case LogicalTypeId::AGGREGATE_STATE: {
		auto bytes = ReadString(vector, index);
		return Value::AGGREGATE_STATE(type, const_data_ptr_cast(bytes.GetData()), bytes.GetSize());
	}
	case LogicalTypeId::LIST:
		return Value::LIST(ListType::GetChildType(type), ReadListChildren(vector, index));
	case LogicalTypeId::MAP:
		return Value::MAP(ListType::GetChildType(type), ReadListChildren(vector, index));
	case LogicalTypeId::ARRAY:
		return ReadArray(vector, index);
	case LogicalTypeId::STRUCT:
		return Value::STRUCT(type, ReadStructChildren(vector, row));
	case LogicalTypeId::UNION:
		return ReadUnion(vector, row);
	case LogicalTypeId::VARIANT:
		return Value::VARIANT(ReadStructChildren(vector, row));
	default:
		throw InternalException("Unimplemented type for value access");
	}
}

} // namespace

Value Vector::GetValueInternal(const Vector &vector_p, idx_t index_p) {
	const Vector *vector = &vector_p;
	idx_t index = index_p;
	bool resolved = false;
	while (!resolved) {
		switch (vector->GetVectorType()) {
		case VectorType::CONSTANT_VECTOR:
			index = 0;
			resolved = true;
			break;
		case VectorType::FLAT_VECTOR:
		case VectorType::FSST_VECTOR:
			resolved = true;
			break;
		case VectorType::DICTIONARY_VECTOR:
			index = DictionaryVector::SelVector(*vector).GetIndex(index);
			vector = &DictionaryVector::Child(*vector);
			break;
		case VectorType::SEQUENCE_VECTOR: {
			int64_t start, increment;
			SequenceVector::GetSequence(*vector, start, increment);
			return Value::Numeric(vector->GetType(), SequenceVector::GetRow(start, increment, index));
		}
		default:
			throw InternalException("Unimplemented vector type for Vector::GetValue");
		}
	}
	if (!vector->validity.RowIsValid(index)) {
		return Value(vector->GetType());
	}
	if (vector->GetVectorType() == VectorType::FSST_VECTOR) {
		return ReadFSSTString(*vector, index);
	}
	return ReadRow(*vector, index, index_p);
}

Value Vector::GetValue(const Vector &vector, idx_t index) {
	auto value = GetValueInternal(vector, index);
	if (vector.GetType().HasAlias()) {
		// same type id: the value takes the vector's extra type information, alias included
		value.Reinterpret(vector.GetType());
	}
	return value;
}

Value Vector::GetValue(idx_t index) const {
	return GetValue(*this, index);
}

} // namespace vellum
