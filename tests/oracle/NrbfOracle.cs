// Checks our binary records against the runtime's own BinaryFormatter.
//
//   mcs -out:Assembly-CSharp.exe NrbfOracle.cs      (the assembly name is part of the format)
//   mono Assembly-CSharp.exe write DIR   writes DIR/<Name>.bin for every record below
//   mono Assembly-CSharp.exe check DIR   reads DIR/<Name>.bin for every record and compares it
//                                        with the record's own value; exit status 1 on any fault
//
// A file passes when it deserialises to the expected type with nothing left over, and
// serialising what was read gives the same bytes as serialising the expected value: that
// compares every value, bit for bit, and which instances are shared.
using System;
using System.Collections.Generic;
using System.IO;
using System.Reflection;
using System.Runtime.Serialization.Formatters.Binary;

[assembly: AssemblyVersion("0.0.0.0")]

namespace PelkoGames
{
    [Serializable]
    public class PlayerData
    {
        public double coins;
        public int totalFullscreenAdsWatched, totalRewardedAdsWatched;
        public double totalCoinsEarned, totalCoinsSpent;
        public int totalSecondsPlayed, currentLevel, lastStartEventSentLevel, lastUpdateCall, map, maxUnlockedMap;
        public string versionPlayed;
        public GameMode gameMode;
    }
}

public enum GameMode { normal = 0, gear = 1 }

[Serializable] public class Vec2D { public float x, y; public Vec2D(float x, float y) { this.x = x; this.y = y; } }

[Serializable]
public struct BallSave
{
    public double value;
    public float angularVelocity;
    public Vec2D position, velocity;
    public string layerMaskName;
}

[Serializable] public struct BallsData { public BallSave[] balls; }
[Serializable] public class BallDropperNewData { public int startCountClickTimes, frequencyClickTimes; }
[Serializable] public class BallKillerData { public double highScore; }
[Serializable] public class DollarPositions { public List<Vec2D> pos = new List<Vec2D>(); }
[Serializable] public class DataArray<T> { public T[] data = new T[0]; }
[Serializable] public class GearInfo { public int gearState, level; public Vec2D gridPlacement; }
[Serializable] public class IncomePerSecond { public int map; public double incomePerSecond; }
[Serializable] public class MapIncomePerSeconds { public IncomePerSecond[] data; }
[Serializable] public class TurretGO { public int level; public string id; public Vec2D pos; public int turretType; }

[Serializable]
public class TurretGoWrapped
{
    public List<TurretGO> turretGOs = new List<TurretGO>();
    public int createdTurretCount, createdTurretCountFromLastMaxChange, maxTurretLevel;
}

[Serializable] public class Progress { public double amount, targetAmount; public int level; }

[Serializable]
public class Increment
{
    public string id, displayName, info;
    public int level;
    public string bgColor;
    public double[] levelValues;
}

[Serializable] public class FloatArray { public float[] data; }

[Serializable]
public class PowerUp
{
    public FloatArray timers;
    public float activeTimer;
    public int currentTimeIndex;
    public bool isActive;
    public string timersKey;
}

[Serializable] public class PopUpShown { public List<int> isShownList = new List<int>(), isAcceptedList = new List<int>(); }
[Serializable] public class Prompt { public float promptPopupTime, timer; public bool isPromptShown; public string fileName; }
[Serializable] public class MergePlaceData { public int level; public string name; public int turretType; }
[Serializable] public class UnlockableArea { public bool isOpen; }
[Serializable] public class MultiplerData { public bool isUnlocked; }
[Serializable] public class GearDataWrapped { public int createdGearCount, createdGearCountFromLastMaxChange, maxTurretLevel; }
[Serializable] public class TutorialWrapper { public int state, gearStates; }

// Shapes the game's records do not show yet: 64-bit integers, string arrays, a list of structs
// with spare slots, a long run of nulls and an array of enums.
[Serializable]
public class Extras
{
    public long big;
    public string[] names;
    public List<BallSave> balls = new List<BallSave>();
    public GearInfo[] gears;
    public GameMode[] modes;
    public bool flag;
}

static class Records
{
    static BallSave Ball(double value, float spin, Vec2D position, Vec2D velocity, string layer)
    {
        return new BallSave { value = value, angularVelocity = spin, position = position, velocity = velocity, layerMaskName = layer };
    }

    static TurretGO Turret(int level, string id, Vec2D pos, int type)
    {
        return new TurretGO { level = level, id = id, pos = pos, turretType = type };
    }

    public static SortedDictionary<string, object> All()
    {
        var r = new SortedDictionary<string, object>(StringComparer.Ordinal);
        r["PlayerData"] = new PelkoGames.PlayerData {
            coins = 123456789012.345, totalFullscreenAdsWatched = 17, totalCoinsEarned = double.MaxValue,
            totalCoinsSpent = -42.125, totalSecondsPlayed = 3 * 86400 + 7, currentLevel = 42,
            lastStartEventSentLevel = 41, lastUpdateCall = -1, map = 2, maxUnlockedMap = 3,
            versionPlayed = "1.4.2", gameMode = GameMode.gear };
        r["Vec2D"] = new Vec2D(-3.5f, 1e-7f);
        var both = new Vec2D(0.25f, -9.75f);
        r["BallSave"] = Ball(1e21, -720.5f, both, both, "Balls");
        var p0 = new Vec2D(1, 2);
        string balls = "Balls";
        r["BallsData"] = new BallsData { balls = new[] {
            Ball(10.5, 3.25f, p0, new Vec2D(-1, 0), balls),
            Ball(double.NaN, float.NegativeInfinity, new Vec2D(5, 6), p0, balls),
            Ball(-0.0, 0f, null, null, null) } };
        r["BallDropperNewData"] = new BallDropperNewData { startCountClickTimes = int.MaxValue, frequencyClickTimes = int.MinValue };
        r["BallKillerData"] = new BallKillerData { highScore = double.NaN };
        var dollars = new DollarPositions();
        dollars.pos.Add(new Vec2D(10, 20));
        dollars.pos.Add(new Vec2D(-10, -20));
        dollars.pos.Add(new Vec2D(0.1f, 0.2f));
        r["DollarPositions"] = dollars;
        var grid = new Vec2D(3, 4);
        r["DataArray_GearInfo"] = new DataArray<GearInfo> { data = new[] {
            new GearInfo { gearState = 1, level = 5, gridPlacement = grid }, null,
            new GearInfo { gearState = -2, level = 0, gridPlacement = grid } } };
        r["GearInfo"] = new GearInfo { gearState = 2, level = 9, gridPlacement = new Vec2D(-0.5f, 7.125f) };
        r["IncomePerSecond"] = new IncomePerSecond { map = 1, incomePerSecond = 2.5e-5 };
        r["MapIncomePerSeconds"] = new MapIncomePerSeconds { data = new[] {
            new IncomePerSecond { map = 0, incomePerSecond = 12.75 },
            new IncomePerSecond { map = 1, incomePerSecond = 9.87654321e15 } } };
        r["TurretGO"] = Turret(3, "turret-\u00e9-\u2605", new Vec2D(1.5f, -2.5f), 1);
        var turrets = new TurretGoWrapped { createdTurretCount = 5, createdTurretCountFromLastMaxChange = 2, maxTurretLevel = 5 };
        string t1 = "t1";
        turrets.turretGOs.Add(Turret(1, t1, new Vec2D(0, 0), 0));
        turrets.turretGOs.Add(Turret(2, t1, new Vec2D(1, 0), 0));
        turrets.turretGOs.Add(Turret(3, string.Concat("t", "1"), new Vec2D(2, 0), 1));
        turrets.turretGOs.Add(Turret(4, null, null, 2));
        turrets.turretGOs.Add(Turret(5, "", new Vec2D(4, 0), -1));
        r["TurretGoWrapped"] = turrets;
        r["Progress"] = new Progress { amount = -1e-300, targetAmount = double.PositiveInfinity, level = 7 };
        string speed = "speed";
        r["Increment"] = new Increment { id = speed, displayName = speed, info = new string('x', 200), level = 12,
            levelValues = new[] { 0.0, 1.5, -2.25, 1e100, double.NegativeInfinity } };
        r["FloatArray"] = new FloatArray();
        r["PowerUp"] = new PowerUp {
            timers = new FloatArray { data = new[] { 0.5f, -1.25f, float.MaxValue, float.Epsilon } },
            activeTimer = 2.5f, currentTimeIndex = 1, isActive = true, timersKey = "powerup_timers" };
        var shown = new PopUpShown();
        shown.isShownList.Add(1);
        shown.isShownList.Add(0);
        shown.isShownList.Add(-7);
        r["PopUpShown"] = shown;
        r["PopUpShown_bothEmpty"] = new PopUpShown();
        r["Prompt"] = new Prompt { promptPopupTime = 30f, timer = -0.001f, fileName = "" };
        r["MergePlaceData"] = new MergePlaceData { level = 8, name = "Tour \u2605 niveau 3", turretType = 2 };
        r["UnlockableArea"] = new UnlockableArea { isOpen = true };
        r["MultiplerData"] = new MultiplerData();
        r["GearDataWrapped"] = new GearDataWrapped { createdGearCount = 100, maxTurretLevel = -3 };
        r["TutorialWrapper"] = new TutorialWrapper { state = 4, gearStates = 0x7f00ff };

        var extras = new Extras { big = -9000000000123L, flag = true };
        string a = "a";
        extras.names = new[] { a, null, a, null, null, "b" };
        extras.balls.Add(Ball(2.5, 1f, new Vec2D(7, 8), null, "x"));
        extras.gears = new GearInfo[301];
        extras.gears[300] = new GearInfo { gearState = 3, level = 1 };
        extras.modes = new[] { GameMode.gear, GameMode.normal, GameMode.gear };
        r["Extras"] = extras;
        return r;
    }
}

static class Program
{
    static byte[] Serialize(object o)
    {
        var s = new MemoryStream();
        new BinaryFormatter().Serialize(s, o);
        return s.ToArray();
    }

    static string Check(string path, object expected)
    {
        if (!File.Exists(path)) return "missing";
        byte[] bytes = File.ReadAllBytes(path);
        var s = new MemoryStream(bytes);
        object got;
        try { got = new BinaryFormatter().Deserialize(s); }
        catch (Exception e) { return "does not deserialise: " + e.Message; }
        if (s.Position != s.Length) return (s.Length - s.Position) + " bytes after the end";
        if (got == null || got.GetType() != expected.GetType()) return "holds " + (got == null ? "null" : got.GetType().FullName);
        if (Convert.ToBase64String(Serialize(got)) != Convert.ToBase64String(Serialize(expected))) return "holds other values";
        return null;
    }

    static int Main(string[] args)
    {
        if (args.Length != 2 || (args[0] != "write" && args[0] != "check"))
        {
            Console.Error.WriteLine("usage: mono Assembly-CSharp.exe write|check DIR");
            return 2;
        }
        int faults = 0;
        if (args[0] == "write") Directory.CreateDirectory(args[1]);
        foreach (var kv in Records.All())
        {
            string path = Path.Combine(args[1], kv.Key + ".bin");
            if (args[0] == "write") { File.WriteAllBytes(path, Serialize(kv.Value)); continue; }
            string fault = Check(path, kv.Value);
            Console.WriteLine("{0}: {1}", kv.Key, fault ?? "ok");
            if (fault != null) faults++;
        }
        return faults == 0 ? 0 : 1;
    }
}
