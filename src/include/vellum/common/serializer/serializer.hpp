#pragma once

#include "vellum/common/constants.hpp"
#include "vellum/common/enum_util.hpp"
#include "vellum/common/serializer/serialization_traits.hpp"
#include "vellum/common/typedefs.hpp"
#include "vellum/common/types/hugeint.hpp"
#include "vellum/common/types/string_type.hpp"
#include "vellum/common/types/uhugeint.hpp"
#include "vellum/main/serialization_compatibility.hpp"

#include <string>
#include <type_traits>

namespace vellum {

//! What a serializer is told when it is made, and keeps unchanged.
struct SerializationOptions {
	//! Write every enumeration value as its name instead of its number.
	bool enums_as_strings = false;
	//! Write properties even when they hold their default.
	bool write_default_values = false;
	//! The oldest reader the data must suit; decides which later-added
	//! properties are written.
	SerializationCompatibility compatibility = SerializationCompatibility::Default();
};

//! The writer side of the property protocol through which every persisted
//! or copied object writes itself: a tree of objects whose members are
//! properties (a 16-bit field id, a static name and a value). An encoding
//! (the binary one for storage, a JSON one for the serialization functions)
//! implements the virtual events; the property writers below are generic
//! and resolved at compile time per value kind.
//!
//! Used by one thread at a time; it keeps no state between top-level
//! objects except its options.
class Serializer {
public:
	explicit Serializer(SerializationOptions options_p = SerializationOptions()) : options(std::move(options_p)) {}
	virtual ~Serializer() = default;

	const SerializationOptions &GetOptions() const { return options; }
	//! Version gate: true when a property added in serialization version
	//! `version_added` may be written for this serializer's target.
	bool ShouldSerialize(idx_t version_added) const { return options.compatibility.Compare(version_added); }

	//! Handed to the element writer of WriteListProperty: writes one element.
	class List {
		friend class Serializer;

	public:
		//! One element by its kind.
		template <class T>
		void WriteElement(const T &value) {
			serializer.WriteValue(value);
		}
		//! One blob element.
		void WriteElement(const_data_ptr_t ptr, idx_t size) { serializer.WriteDataPtr(ptr, size); }
		//! One object element whose properties `func` writes.
		template <class FUNC>
		void WriteObjectElement(FUNC func) {
			serializer.OnObjectBegin();
			func(serializer);
			serializer.OnObjectEnd();
		}

	private:
		explicit List(Serializer &serializer_p) : serializer(serializer_p) {}
		Serializer &serializer;
	};

	//! A required property.
	template <class T>
	void WriteProperty(field_id_t field_id, const char *tag, const T &value) {
		OnPropertyBegin(field_id, tag);
		WriteValue(value);
		OnPropertyEnd();
	}
	//! A required blob property.
	void WriteProperty(field_id_t field_id, const char *tag, const_data_ptr_t ptr, idx_t count) {
		OnPropertyBegin(field_id, tag);
		WriteDataPtr(ptr, count);
		OnPropertyEnd();
	}

	//! A property left out when it holds the implicit default of its kind
	//! (see SerializationDefaultValue), unless default values are written.
	template <class T>
	void WritePropertyWithDefault(field_id_t field_id, const char *tag, const T &value) {
		WriteOptionalProperty(field_id, tag, value,
		                      !options.write_default_values && SerializationDefaultValue::IsDefault<T>(value));
	}
	//! A property left out when it equals the default the class names itself.
	template <class T>
	void WritePropertyWithDefault(field_id_t field_id, const char *tag, const T &value,
	                              const std::common_type_t<T> &default_value) {
		WriteOptionalProperty(field_id, tag, value,
		                      !options.write_default_values && SerializationDefaultValue::Equals(value, default_value));
	}

	//! A list property of `count` elements; `func(list, index)` writes each.
	template <class FUNC>
	void WriteListProperty(field_id_t field_id, const char *tag, idx_t count, FUNC func) {
		OnPropertyBegin(field_id, tag);
		OnListBegin(count);
		List list(*this);
		for (idx_t i = 0; i < count; i++) {
			func(list, i);
		}
		OnListEnd();
		OnPropertyEnd();
	}

	//! An object property whose properties `func(serializer)` writes.
	template <class FUNC>
	void WriteObjectProperty(field_id_t field_id, const char *tag, FUNC func) {
		OnPropertyBegin(field_id, tag);
		OnObjectBegin();
		func(*this);
		OnObjectEnd();
		OnPropertyEnd();
	}

	//! Writes a value by its kind: scalars through the encoding's WriteValue,
	//! enumerations as numbers or names, classes with Serialize as objects,
	//! owning pointers as nullable objects, containers as lists, maps as
	//! lists of key/value objects, pairs as first/second objects.
	template <class T>
	void WriteValue(const T &value) {
		if constexpr (std::is_enum<T>::value) {
			if (options.enums_as_strings) {
				WriteValue(EnumUtil::ToChars<T>(value));
			} else {
				WriteValue(static_cast<typename std::underlying_type<T>::type>(value));
			}
		} else if constexpr (std::is_same<T, char *>::value) {
			WriteValue(static_cast<const char *>(value));
		} else if constexpr (std::is_integral<T>::value) {
			// Integer types that are not the fixed-width ones (long long and
			// the like) go through the fixed-width type of the same size.
			WriteValue(static_cast<FixedWidthInteger<T>>(value));
		} else if constexpr (has_serialize<T>::value) {
			OnObjectBegin();
			value.Serialize(*this);
			OnObjectEnd();
		} else if constexpr (is_unique_ptr<T>::value || is_shared_ptr<T>::value) {
			WritePointer(value.get());
		} else if constexpr (std::is_pointer<T>::value) {
			WritePointer(value);
		} else if constexpr (is_vector<T>::value || is_set<T>::value) {
			OnListBegin(value.size());
			for (const auto &element : value) {
				// A vector of bool hands out proxies; write them as bools.
				if constexpr (std::is_same<typename is_vector_or_set<T>::ELEMENT_TYPE, bool>::value) {
					WriteValue(static_cast<bool>(element));
				} else {
					WriteValue(element);
				}
			}
			OnListEnd();
		} else if constexpr (is_map<T>::value || is_insertion_preserving_map<T>::value) {
			OnListBegin(value.size());
			for (const auto &entry : value) {
				OnObjectBegin();
				WriteProperty(0, "key", entry.first);
				WriteProperty(1, "value", entry.second);
				OnObjectEnd();
			}
			OnListEnd();
		} else if constexpr (is_pair<T>::value) {
			OnObjectBegin();
			WriteProperty(0, "first", value.first);
			WriteProperty(1, "second", value.second);
			OnObjectEnd();
		} else if constexpr (is_priority_queue<T>::value) {
			// Written in the order the queue pops its entries.
			auto queue = value;
			OnListBegin(queue.size());
			while (!queue.empty()) {
				WriteValue(queue.top());
				queue.pop();
			}
			OnListEnd();
		} else if constexpr (std::is_same<T, optional_idx>::value) {
			WriteValue(static_cast<uint64_t>(value.IsValid() ? value.GetIndex() : DConstants::INVALID_INDEX));
		} else if constexpr (is_index_wrapper<T>::value) {
			WriteValue(static_cast<uint64_t>(value.index));
		} else {
			static_assert(serialization_dependent_false<T>::value, "no serialization rule for this value kind");
		}
	}

	// The encoding's events and scalar writes.

	virtual void OnPropertyBegin(field_id_t field_id, const char *tag) = 0;
	virtual void OnPropertyEnd() = 0;
	//! A property with a default begins; `present` is false when it is left out.
	virtual void OnOptionalPropertyBegin(field_id_t field_id, const char *tag, bool present) = 0;
	virtual void OnOptionalPropertyEnd(bool present) = 0;
	virtual void OnObjectBegin() = 0;
	virtual void OnObjectEnd() = 0;
	virtual void OnListBegin(idx_t count) = 0;
	virtual void OnListEnd() = 0;
	virtual void OnNullableBegin(bool present) = 0;
	virtual void OnNullableEnd() = 0;

	virtual void WriteNull() = 0;
	//! Throws NotImplementedException unless the encoding supports characters.
	virtual void WriteValue(char value);
	virtual void WriteValue(bool value) = 0;
	virtual void WriteValue(uint8_t value) = 0;
	virtual void WriteValue(int8_t value) = 0;
	virtual void WriteValue(uint16_t value) = 0;
	virtual void WriteValue(int16_t value) = 0;
	virtual void WriteValue(uint32_t value) = 0;
	virtual void WriteValue(int32_t value) = 0;
	virtual void WriteValue(uint64_t value) = 0;
	virtual void WriteValue(int64_t value) = 0;
	virtual void WriteValue(hugeint_t value) = 0;
	virtual void WriteValue(uhugeint_t value) = 0;
	virtual void WriteValue(float value) = 0;
	virtual void WriteValue(double value) = 0;
	virtual void WriteValue(const string_t value) = 0;
	virtual void WriteValue(const std::string &value) = 0;
	virtual void WriteValue(const char *value) = 0;
	//! A blob of `count` bytes.
	virtual void WriteDataPtr(const_data_ptr_t ptr, idx_t count) = 0;

protected:
	SerializationOptions options;

private:
	template <class T>
	struct is_vector_or_set {
		using ELEMENT_TYPE = typename std::conditional_t<is_vector<T>::value, is_vector<T>, is_set<T>>::ELEMENT_TYPE;
	};

	template <class T>
	using FixedWidthInteger = std::conditional_t<
	    std::is_signed<T>::value,
	    std::conditional_t<
	        sizeof(T) == 1, int8_t,
	        std::conditional_t<sizeof(T) == 2, int16_t, std::conditional_t<sizeof(T) == 4, int32_t, int64_t>>>,
	    std::conditional_t<
	        sizeof(T) == 1, uint8_t,
	        std::conditional_t<sizeof(T) == 2, uint16_t, std::conditional_t<sizeof(T) == 4, uint32_t, uint64_t>>>>;

	template <class T>
	void WriteOptionalProperty(field_id_t field_id, const char *tag, const T &value, bool left_out) {
		if (left_out) {
			OnOptionalPropertyBegin(field_id, tag, false);
			OnOptionalPropertyEnd(false);
			return;
		}
		OnOptionalPropertyBegin(field_id, tag, true);
		WriteValue(value);
		OnOptionalPropertyEnd(true);
	}

	template <class T>
	void WritePointer(const T *pointer) {
		OnNullableBegin(pointer != nullptr);
		if (pointer) {
			WriteValue(*pointer);
		}
		OnNullableEnd();
	}
};

} // namespace vellum
