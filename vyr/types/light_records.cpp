// The light node's record list: the part of a scene file after the node's list.

#include <cstdint>

#include "vyr/context/context.h"
#include "vyr/context/record_tags.h"
#include "vyr/io/records.h"
#include "vyr/types/light.h"

namespace vyr {

namespace {

// Tags of the light's record list, by their stored values.
enum class LightTag : int32_t {
    D3DLight = 1,
    bOn = 2,
    Illumination = 3,
    bShowIndicator = 4,
    IndicatorSize = 5,
    IndicatorColor = 6,
    LightType = 7,
    bGenerateShadow = 8,
};

// Files of this version or older carry no light type: the block's type stands for it.
constexpr uint32_t kVersionWithoutLightType = 0x0009000E;

}  // namespace

template <class Records>
void CVYRLight::DescribeRecords(Records& records) {
    records.Field(LightTag::D3DLight, m_D3DLight);
    records.Field(LightTag::bOn, m_bOn);
    records.Field(LightTag::Illumination, m_fIllumination);
    records.Field(LightTag::bShowIndicator, m_bShowIndicator);
    records.Field(LightTag::bGenerateShadow, m_bGenerateShadow);
    records.Field(LightTag::IndicatorSize, m_fIndicatorSize);
    records.Field(LightTag::IndicatorColor, m_IndicatorColor);
    records.Field(LightTag::LightType, m_LightType);
}

bool CVYRLight::SaveLocalData(io::Writer& writer) {
    io::RecordWriter<LightTag> records(writer);
    DescribeRecords(records);
    records.EndList();
    return writer.Ok();
}

bool CVYRLight::LoadLocalData(io::Reader& reader) {
    const bool oldFile = gpVYR != nullptr && gpVYR->m_bLoading &&
                         gpVYR->m_FileHeader.dwVersion <= kVersionWithoutLightType;
    io::RecordFields<LightTag> fields;
    DescribeRecords(fields);
    const bool listRead = io::ReadRecordList<LightTag>(reader, [&](LightTag tag, int32_t) {
        const io::RecordResult result = fields.Read(reader, tag);
        if (result == io::RecordResult::Read && tag == LightTag::D3DLight && oldFile) {
            m_LightType = static_cast<_VYRLIGHTTYPE>(m_D3DLight.Type);
        }
        return result;
    });
    if (!listRead) {
        VYR_OutputErrMsg("VYR ErrMsg: CVYRLight->LoadLocalData() => damaged light record!\n");
    }
    return listRead;
}

bool CVYRLight::SaveEntireData(io::Writer& writer) {
    return CVYRNode::SaveLocalData(writer) && SaveLocalData(writer);
}

bool CVYRLight::LoadEntireData(io::Reader& reader) {
    return CVYRNode::LoadLocalData(reader) && LoadLocalData(reader);
}

}  // namespace vyr
