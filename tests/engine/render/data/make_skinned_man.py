# Writes models/skinned_man.glb, the skinned test model exported the way the game's models are:
# a box body on a three-bone armature (Hips, Spine, ArmR under the armature object "Rig"), with the
# clips "Idle" and "Lean" (Spine turned 40 degrees about its own Z at frame 12). Prints where
# Blender puts the body's highest vertex at that frame, which the test expects the engine to agree
# with. Run: blender -b --python tests/engine/render/data/make_skinned_man.py
import math
import os

import bpy

HERE = os.path.dirname(os.path.abspath(__file__))

bpy.ops.wm.read_factory_settings(use_empty=True)
bpy.ops.object.armature_add(location=(0, 0, 0))
rig = bpy.context.object
rig.name = "Rig"
bpy.ops.object.mode_set(mode='EDIT')
bones = rig.data.edit_bones
hips = bones[0]
hips.name, hips.head, hips.tail = "Hips", (0, 0, 0.9), (0, 0, 1.1)
spine = bones.new("Spine")
spine.head, spine.tail, spine.parent = (0, 0, 1.1), (0, 0, 1.5), hips
arm = bones.new("ArmR")
arm.head, arm.tail, arm.parent = (0.2, 0, 1.45), (0.6, 0, 1.45), spine
bpy.ops.object.mode_set(mode='OBJECT')

bpy.ops.mesh.primitive_cube_add(size=0.3, location=(0, 0, 1.2))
body = bpy.context.object
body.name = "Body"
body.scale = (1, 1, 3)
bpy.ops.object.transform_apply(scale=True)
body.select_set(True)
rig.select_set(True)
bpy.context.view_layer.objects.active = rig
bpy.ops.object.parent_set(type='ARMATURE_AUTO')

rig.animation_data_create()
for name, degrees in [("Idle", 5), ("Lean", 40)]:
    action = bpy.data.actions.new(name)
    rig.animation_data.action = action
    bone = rig.pose.bones["Spine"]
    bone.rotation_mode = 'QUATERNION'
    for frame, a in [(1, 0), (12, degrees), (24, 0)]:
        half = math.radians(a) / 2
        bone.rotation_quaternion = (math.cos(half), 0, 0, math.sin(half))
        bone.keyframe_insert("rotation_quaternion", frame=frame)
    track = rig.animation_data.nla_tracks.new()
    track.name = name
    track.strips.new(name, 1, action)
    rig.animation_data.action = None

os.makedirs(os.path.join(HERE, "models"), exist_ok=True)
bpy.ops.export_scene.gltf(filepath=os.path.join(HERE, "models", "skinned_man.glb"), export_format='GLB',
                          export_animations=True, export_nla_strips=True)

rig.animation_data.action = bpy.data.actions["Lean"]
bpy.context.scene.frame_set(12)
evaluated = body.evaluated_get(bpy.context.evaluated_depsgraph_get())
top = max((evaluated.matrix_world @ v.co for v in evaluated.to_mesh().vertices), key=lambda p: p.z)
print("highest vertex at frame 12 (Blender's axes): (%.4f, %.4f, %.4f)" % tuple(top))
