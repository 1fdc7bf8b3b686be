#pragma once

#include "vellum/common/constants.hpp"
#include "vellum/common/enum_util.hpp"
#include "vellum/common/serializer/serialization_data.hpp"
#include "vellum/common/serializer/serialization_traits.hpp"
#include "vellum/common/typedefs.hpp"
#include "vellum/common/types/hugeint.hpp"
#include "vellum/common/types/uhugeint.hpp"

#include <string>
#include <type_traits>
#include <utility>

namespace vellum {

//! The reader side of the property protocol: reads the properties of an
//! object in exactly the order they were written (there is no lookup by
//! id) and rebuilds the objects. An encoding implements the virtual events;
//! the property readers below are generic and resolved at compile time.
//!
//! A caller hands readers what the bytes do not hold through the context
//! stacks (PushContext / GetContext / PopContext). Used by one thread at a
//! time; after an exception its position is undefined and it must be
//! discarded.
class Deserializer {
public:
	virtual ~Deserializer() = default;

	//! Whether enumeration values are stored as their names.
	bool EnumsFromStrings() const { return enums_from_strings; }

	//! Handed to the element reader of ReadListProperty: reads one element.
	class ListReader {
		friend class Deserializer;

	public:
		template <class T>
		T ReadElement() {
			return deserializer.Read<T>();
		}
		//! One blob element of exactly `size` bytes.
		void ReadElement(data_ptr_t ptr, idx_t size) { deserializer.ReadDataPtr(ptr, size); }
		//! One object element whose properties `func(deserializer)` reads;
		//! returns what `func` returns.
		template <class FUNC>
		auto ReadObjectElement(FUNC func) -> decltype(func(std::declval<Deserializer &>())) {
			deserializer.OnObjectBegin();
			if constexpr (std::is_void<decltype(func(deserializer))>::value) {
				func(deserializer);
				deserializer.OnObjectEnd();
			} else {
				auto result = func(deserializer);
				deserializer.OnObjectEnd();
				return result;
			}
		}

	private:
		explicit ListReader(Deserializer &deserializer_p) : deserializer(deserializer_p) {}
		Deserializer &deserializer;
	};

	//! A required property; a different next property is an error of the encoding.
	template <class T>
	T ReadProperty(field_id_t field_id, const char *tag) {
		OnPropertyBegin(field_id, tag);
		auto result = Read<T>();
		OnPropertyEnd();
		return result;
	}
	template <class T>
	void ReadProperty(field_id_t field_id, const char *tag, T &target) {
		target = ReadProperty<T>(field_id, tag);
	}
	//! A required blob property of exactly `count` bytes.
	void ReadProperty(field_id_t field_id, const char *tag, data_ptr_t ptr, idx_t count) {
		OnPropertyBegin(field_id, tag);
		ReadDataPtr(ptr, count);
		OnPropertyEnd();
	}

	//! A property written with WritePropertyWithDefault: the implicit
	//! default of its kind when it is absent.
	template <class T>
	T ReadPropertyWithDefault(field_id_t field_id, const char *tag) {
		if (!OnOptionalPropertyBegin(field_id, tag)) {
			OnOptionalPropertyEnd(false);
			return SerializationDefaultValue::GetDefault<T>();
		}
		auto result = Read<T>();
		OnOptionalPropertyEnd(true);
		return result;
	}
	//! As above; an absent property assigns the default (the target's
	//! previous content is not kept).
	template <class T>
	void ReadPropertyWithDefault(field_id_t field_id, const char *tag, T &target) {
		target = ReadPropertyWithDefault<T>(field_id, tag);
	}

	//! A property written with an explicit default: that default when absent.
	template <class T>
	T ReadPropertyWithExplicitDefault(field_id_t field_id, const char *tag, std::common_type_t<T> default_value) {
		if (!OnOptionalPropertyBegin(field_id, tag)) {
			OnOptionalPropertyEnd(false);
			return default_value;
		}
		auto result = Read<T>();
		OnOptionalPropertyEnd(true);
		return result;
	}
	template <class T>
	void ReadPropertyWithExplicitDefault(field_id_t field_id, const char *tag, T &target,
	                                     std::common_type_t<T> default_value) {
		target = ReadPropertyWithExplicitDefault<T>(field_id, tag, std::move(default_value));
	}

	//! A list property; `func(list_reader, index)` reads each element. The
	//! count is what the data claims: readers must not size memory by it
	//! before the elements have actually been read.
	template <class FUNC>
	void ReadListProperty(field_id_t field_id, const char *tag, FUNC func) {
		OnPropertyBegin(field_id, tag);
		auto count = OnListBegin();
		ListReader reader(*this);
		for (idx_t i = 0; i < count; i++) {
			func(reader, i);
		}
		OnListEnd();
		OnPropertyEnd();
	}

	//! An object property whose properties `func(deserializer)` reads.
	template <class FUNC>
	void ReadObjectProperty(field_id_t field_id, const char *tag, FUNC func) {
		OnPropertyBegin(field_id, tag);
		OnObjectBegin();
		func(*this);
		OnObjectEnd();
		OnPropertyEnd();
	}

	// Context stacks. PushContext takes a context object by reference (the
	// caller keeps it alive) or an enumeration value; GetContext and
	// PopContext name the kind: GetContext<ClientContext &>(),
	// GetContext<const LogicalType &>(), GetContext<ExpressionType>().

	void PushContext(ClientContext &context) { data.Set<ClientContext &>(context); }
	void PushContext(DatabaseInstance &db) { data.Set<DatabaseInstance &>(db); }
	void PushContext(Catalog &catalog) { data.Set<Catalog &>(catalog); }
	void PushContext(bound_parameter_map_t &parameters) { data.Set<bound_parameter_map_t &>(parameters); }
	void PushContext(const LogicalType &type) { data.Set<const LogicalType &>(type); }
	void PushContext(const CompressionInfo &compression_info) { data.Set<const CompressionInfo &>(compression_info); }
	template <class ENUM, std::enable_if_t<std::is_enum<ENUM>::value, int> = 0>
	void PushContext(ENUM value) {
		data.Set<ENUM>(value);
	}
	//! The top of that kind's stack; InternalException "SerializationData -
	//! unexpected empty stack" when nothing was pushed.
	template <class T>
	T GetContext() {
		return data.Get<T>();
	}
	template <class T>
	void PopContext() {
		data.Unset<T>();
	}
	//! The catalog on top of its stack, or null when the caller pushed none.
	Catalog *TryGetCatalog() { return data.TryGetCatalog(); }

	// The same stacks under the names the readers of plans and storage use:
	// Set<ClientContext &>(context), Get<ClientContext &>(), Unset<ClientContext &>().
	template <class T>
	void Set(T entry) {
		data.Set<T>(entry);
	}
	template <class T>
	T Get() {
		return data.Get<T>();
	}
	template <class T>
	void Unset() {
		data.Unset<T>();
	}

	//! Reads a value by its kind, the mirror of Serializer::WriteValue.
	template <class T>
	T Read() {
		if constexpr (std::is_enum<T>::value) {
			if (enums_from_strings) {
				auto name = ReadString();
				return EnumUtil::FromString<T>(name.c_str());
			}
			return static_cast<T>(Read<typename std::underlying_type<T>::type>());
		} else if constexpr (std::is_same<T, bool>::value) {
			return ReadBool();
		} else if constexpr (std::is_same<T, char>::value) {
			return ReadChar();
		} else if constexpr (std::is_integral<T>::value) {
			return static_cast<T>(ReadInteger<T>());
		} else if constexpr (std::is_same<T, hugeint_t>::value) {
			return ReadHugeInt();
		} else if constexpr (std::is_same<T, uhugeint_t>::value) {
			return ReadUhugeInt();
		} else if constexpr (std::is_same<T, float>::value) {
			return ReadFloat();
		} else if constexpr (std::is_same<T, double>::value) {
			return ReadDouble();
		} else if constexpr (std::is_same<T, std::string>::value) {
			return ReadString();
		} else if constexpr (has_deserialize<T>::value) {
			OnObjectBegin();
			T result = T::Deserialize(*this);
			OnObjectEnd();
			return result;
		} else if constexpr (is_unique_ptr<T>::value || is_shared_ptr<T>::value) {
			using ELEMENT_TYPE =
			    typename std::conditional_t<is_unique_ptr<T>::value, is_unique_ptr<T>, is_shared_ptr<T>>::ELEMENT_TYPE;
			T result;
			if (OnNullableBegin()) {
				OnObjectBegin();
				result = T(ELEMENT_TYPE::Deserialize(*this));
				OnObjectEnd();
			}
			OnNullableEnd();
			return result;
		} else if constexpr (is_vector<T>::value) {
			using ELEMENT_TYPE = typename is_vector<T>::ELEMENT_TYPE;
			// No reserve by the stored count: every element takes at least one
			// byte of input, so a count the data does not back fails on the
			// stream instead of allocating what the count claims.
			T result;
			auto count = OnListBegin();
			for (idx_t i = 0; i < count; i++) {
				result.push_back(Read<ELEMENT_TYPE>());
			}
			OnListEnd();
			return result;
		} else if constexpr (is_set<T>::value) {
			using ELEMENT_TYPE = typename is_set<T>::ELEMENT_TYPE;
			T result;
			auto count = OnListBegin();
			for (idx_t i = 0; i < count; i++) {
				result.insert(Read<ELEMENT_TYPE>());
			}
			OnListEnd();
			return result;
		} else if constexpr (is_map<T>::value) {
			using KEY_TYPE = typename is_map<T>::KEY_TYPE;
			using VALUE_TYPE = typename is_map<T>::VALUE_TYPE;
			T result;
			auto count = OnListBegin();
			for (idx_t i = 0; i < count; i++) {
				OnObjectBegin();
				auto key = ReadProperty<KEY_TYPE>(0, "key");
				auto value = ReadProperty<VALUE_TYPE>(1, "value");
				OnObjectEnd();
				// A repeated key takes the value read last and keeps the
				// spelling of its first occurrence.
				auto entry = result.find(key);
				if (entry != result.end()) {
					entry->second = std::move(value);
				} else {
					result.emplace(std::move(key), std::move(value));
				}
			}
			OnListEnd();
			return result;
		} else if constexpr (is_insertion_preserving_map<T>::value) {
			using VALUE_TYPE = typename is_insertion_preserving_map<T>::VALUE_TYPE;
			T result;
			auto count = OnListBegin();
			for (idx_t i = 0; i < count; i++) {
				OnObjectBegin();
				auto key = ReadProperty<std::string>(0, "key");
				auto value = ReadProperty<VALUE_TYPE>(1, "value");
				OnObjectEnd();
				// A new key is appended; a repeated one keeps its place and
				// spelling and takes the value read last.
				result[key] = std::move(value);
			}
			OnListEnd();
			return result;
		} else if constexpr (is_pair<T>::value) {
			using FIRST_TYPE = typename is_pair<T>::FIRST_TYPE;
			using SECOND_TYPE = typename is_pair<T>::SECOND_TYPE;
			OnObjectBegin();
			auto first = ReadProperty<FIRST_TYPE>(0, "first");
			auto second = ReadProperty<SECOND_TYPE>(1, "second");
			OnObjectEnd();
			return T(std::move(first), std::move(second));
		} else if constexpr (is_priority_queue<T>::value) {
			using ELEMENT_TYPE = typename is_priority_queue<T>::ELEMENT_TYPE;
			T result;
			auto count = OnListBegin();
			for (idx_t i = 0; i < count; i++) {
				result.push(Read<ELEMENT_TYPE>());
			}
			OnListEnd();
			return result;
		} else if constexpr (std::is_same<T, optional_idx>::value) {
			// An unset index is persisted as all ones.
			auto index = ReadUnsignedInt64();
			return index == DConstants::INVALID_INDEX ? optional_idx() : optional_idx(index);
		} else if constexpr (is_index_wrapper<T>::value) {
			return T(static_cast<idx_t>(ReadUnsignedInt64()));
		} else {
			static_assert(serialization_dependent_false<T>::value, "no deserialization rule for this value kind");
		}
	}

	// The encoding's events and scalar reads.

	//! The next property must be this one.
	virtual void OnPropertyBegin(field_id_t field_id, const char *tag) = 0;
	virtual void OnPropertyEnd() = 0;
	//! True when the next property is this one (it is then consumed); false
	//! when it is absent.
	virtual bool OnOptionalPropertyBegin(field_id_t field_id, const char *tag) = 0;
	virtual void OnOptionalPropertyEnd(bool present) = 0;
	virtual void OnObjectBegin() = 0;
	virtual void OnObjectEnd() = 0;
	//! The element count the data states.
	virtual idx_t OnListBegin() = 0;
	virtual void OnListEnd() = 0;
	//! Whether a value follows.
	virtual bool OnNullableBegin() = 0;
	virtual void OnNullableEnd() = 0;

	virtual bool ReadBool() = 0;
	//! Throws NotImplementedException unless the encoding supports characters.
	virtual char ReadChar();
	virtual int8_t ReadSignedInt8() = 0;
	virtual uint8_t ReadUnsignedInt8() = 0;
	virtual int16_t ReadSignedInt16() = 0;
	virtual uint16_t ReadUnsignedInt16() = 0;
	virtual int32_t ReadSignedInt32() = 0;
	virtual uint32_t ReadUnsignedInt32() = 0;
	virtual int64_t ReadSignedInt64() = 0;
	virtual uint64_t ReadUnsignedInt64() = 0;
	virtual hugeint_t ReadHugeInt() = 0;
	virtual uhugeint_t ReadUhugeInt() = 0;
	virtual float ReadFloat() = 0;
	virtual double ReadDouble() = 0;
	virtual std::string ReadString() = 0;
	//! Fills exactly `count` bytes; a stored blob of another size is an error.
	virtual void ReadDataPtr(data_ptr_t ptr, idx_t count) = 0;

protected:
	bool enums_from_strings = false;
	SerializationData data;

private:
	//! Integers of every width and signedness, by the read of the fixed-width
	//! type of the same size.
	template <class T>
	auto ReadInteger() {
		if constexpr (std::is_signed<T>::value) {
			if constexpr (sizeof(T) == 1) {
				return ReadSignedInt8();
			} else if constexpr (sizeof(T) == 2) {
				return ReadSignedInt16();
			} else if constexpr (sizeof(T) == 4) {
				return ReadSignedInt32();
			} else {
				return ReadSignedInt64();
			}
		} else {
			if constexpr (sizeof(T) == 1) {
				return ReadUnsignedInt8();
			} else if constexpr (sizeof(T) == 2) {
				return ReadUnsignedInt16();
			} else if constexpr (sizeof(T) == 4) {
				return ReadUnsignedInt32();
			} else {
				return ReadUnsignedInt64();
			}
		}
	}
};

} // namespace vellum
