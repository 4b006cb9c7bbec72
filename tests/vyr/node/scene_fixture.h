#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "tests/support/captured_log.h"
#include "vyr/context/context.h"
#include "vyr/node/node.h"
#include "vyr/types/shape.h"

namespace test {

// A scene context of its own for each test, destroyed with it; the log is captured so that the
// refusals can be read.
class SceneTest : public ::testing::Test {
protected:
    SceneTest() : m_Context(std::make_unique<vyr::CVYR>()) {}

    vyr::CVYR& Context() { return *m_Context; }
    vyr::CVYRNode& Root() { return *m_Context; }

    // A node that the test owns until it is handed to a parent.
    static vyr::CVYRNode* NewNode() { return new vyr::CVYRNode(); }  // NOLINT

    CapturedLog m_Log;
    std::unique_ptr<vyr::CVYR> m_Context;
};

// What a transparent mesh does in the main pass: queues itself with its world matrix and lights,
// without a view test.
inline void QueueAsTransparent(vyr::CVYRShape& node) {
    const vyr::ScopedStackLevel level(vyr::gpVYR->m_MatrixStack);
    vyr::D3DXMATRIX matrix;
    vyr::gpVYR->m_MatrixStack.MultMatrixLocal(*node.GetMatrix(&matrix, true));
    node.AddLocalLightInRender();
    vyr::gpVYR->AddNodeToTransShapeList(&node);
    node.RemoveLocalLightInRender();
}

// Records the calls that the change notifications make on it.
class ProbeNode : public vyr::CVYRNode {
public:
    explicit ProbeNode(std::vector<std::string>* journal = nullptr, std::string name = "")
        : m_Journal(journal) {
        m_Name = std::move(name);
    }
    ~ProbeNode() override {
        if (m_Journal != nullptr) {
            m_Journal->push_back("~" + m_Name);
        }
    }
    void ReportLightChanged() override {
        if (!IsVisited()) {
            ++m_LightReports;
        }
        CVYRNode::ReportLightChanged();
    }
    void ReportShadowChanged(int direction) override {
        ++m_ShadowReports;
        CVYRNode::ReportShadowChanged(direction);
    }
    void MakeSwitch() { m_NodeType = vyr::NodeType::Switch; }

    int m_LightReports = 0;
    int m_ShadowReports = 0;

private:
    std::vector<std::string>* m_Journal;
};

}  // namespace test
