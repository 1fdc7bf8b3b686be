#pragma once

#include "vellum/common/helper.hpp"
#include "vellum/common/serializer/deserializer.hpp"
#include "vellum/common/serializer/read_stream.hpp"

#include <type_traits>

namespace vellum {

//! Reads the binary encoding written by BinarySerializer from any
//! ReadStream. It keeps one field id of look-ahead, so that properties left
//! out because they held their default cost no bytes: an optional property
//! peeks at the next id and consumes it only when it matches. Every error in
//! the data is a SerializationException; the stream reports running dry.
//!
//! Stateful between calls (the look-ahead); one thread, one object tree.
//! Does not own its stream.
class BinaryDeserializer : public Deserializer {
public:
	explicit BinaryDeserializer(ReadStream &stream_p) : stream(stream_p) {}

	//! Reads one top-level object written by BinarySerializer::Serialize and
	//! returns it as an owned pointer.
	template <class T>
	static unique_ptr<T> Deserialize(ReadStream &stream) {
		BinaryDeserializer deserializer(stream);
		return deserializer.ReadTopLevel<T>();
	}
	//! Reads one top-level plan (or other object whose readers bind again):
	//! the client context and the statement's parameters are pushed for the
	//! readers, and popped again afterwards.
	template <class T>
	static unique_ptr<T> Deserialize(ReadStream &stream, ClientContext &context, bound_parameter_map_t &parameters) {
		BinaryDeserializer deserializer(stream);
		deserializer.PushContext(context);
		deserializer.PushContext(parameters);
		auto result = deserializer.ReadTopLevel<T>();
		deserializer.PopContext<bound_parameter_map_t &>();
		deserializer.PopContext<ClientContext &>();
		return result;
	}

	ReadStream &GetStream() { return stream; }

	void OnPropertyBegin(field_id_t field_id, const char *tag) override;
	void OnPropertyEnd() override;
	bool OnOptionalPropertyBegin(field_id_t field_id, const char *tag) override;
	void OnOptionalPropertyEnd(bool present) override;
	void OnObjectBegin() override;
	void OnObjectEnd() override;
	idx_t OnListBegin() override;
	void OnListEnd() override;
	bool OnNullableBegin() override;
	void OnNullableEnd() override;

	bool ReadBool() override;
	char ReadChar() override;
	int8_t ReadSignedInt8() override;
	uint8_t ReadUnsignedInt8() override;
	int16_t ReadSignedInt16() override;
	uint16_t ReadUnsignedInt16() override;
	int32_t ReadSignedInt32() override;
	uint32_t ReadUnsignedInt32() override;
	int64_t ReadSignedInt64() override;
	uint64_t ReadUnsignedInt64() override;
	hugeint_t ReadHugeInt() override;
	uhugeint_t ReadUhugeInt() override;
	float ReadFloat() override;
	double ReadDouble() override;
	std::string ReadString() override;
	void ReadDataPtr(data_ptr_t ptr, idx_t count) override;

private:
	template <class T>
	unique_ptr<T> ReadTopLevel() {
		OnObjectBegin();
		auto result = T::Deserialize(*this);
		OnObjectEnd();
		if constexpr (std::is_same<decltype(result), T>::value) {
			return make_uniq<T>(std::move(result));
		} else {
			return unique_ptr<T>(std::move(result));
		}
	}

	//! The next field id: the peeked one if there is one, else two bytes.
	field_id_t NextField();
	//! Looks at the next field id without consuming it.
	field_id_t PeekField();
	field_id_t ReadFieldId();

	//! Reads a LEB128 number of at most 16 bytes, one byte at a time.
	template <class T>
	T ReadVarInt();

	ReadStream &stream;
	bool has_peeked_field = false;
	field_id_t peeked_field = 0;
};

} // namespace vellum
