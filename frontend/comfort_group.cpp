// "Comfort": the options' controls, and the volume shown beside its slider.
#include "frontend/comfort_group.h"

namespace crv {

namespace {

// An arrow key's or the pad's step: the whole range in twenty, under three seconds of a held pad.
constexpr int volumeStep = 5;
// A click beside the handle: a tenth of the range.
constexpr int volumePage = 10;

QString volumeText(int percent) {
    return QObject::tr("%1 %").arg(percent);
}

} // namespace

ComfortGroup::ComfortGroup(QWidget* parent) : QGroupBox(parent) {
    m_ui.setupUi(this);
    m_ui.volumeSlider->setRange(0, volumePercentMax);
    m_ui.volumeSlider->setSingleStep(volumeStep);
    m_ui.volumeSlider->setPageStep(volumePage);
    // The widest value keeps its room, so the slider does not move as the value changes.
    m_ui.volumeValueLabel->setMinimumWidth(
        m_ui.volumeValueLabel->fontMetrics().horizontalAdvance(volumeText(volumePercentMax)));
    connect(m_ui.volumeSlider, &QSlider::valueChanged, this, &ComfortGroup::showVolume);
    showComfort(Comfort{});
}

void ComfortGroup::showComfort(const Comfort& comfort) {
    m_ui.volumeSlider->setValue(comfort.volumePercent);
    showVolume(m_ui.volumeSlider->value());
    m_ui.pauseCheck->setChecked(comfort.pauseWhenAway);
    m_ui.colourAidCheck->setChecked(comfort.colourAid);
}

Comfort ComfortGroup::comfort() const {
    Comfort comfort;
    comfort.volumePercent = m_ui.volumeSlider->value();
    comfort.pauseWhenAway = m_ui.pauseCheck->isChecked();
    comfort.colourAid = m_ui.colourAidCheck->isChecked();
    return comfort;
}

QVector<QWidget*> ComfortGroup::controls() const {
    return {m_ui.volumeSlider, m_ui.pauseCheck, m_ui.colourAidCheck};
}

void ComfortGroup::showVolume(int percent) {
    m_ui.volumeValueLabel->setText(volumeText(percent));
}

} // namespace crv
